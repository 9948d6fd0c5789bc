/*
 * Runs one play of a level, from building it to tearing it down. Enter checks the data, creates
 * the girls and switches to ACTING, the state that IUpdate, ChangeBox and CaptureGirl require. A
 * caught girl comes back through CheckGirl, which updates the counters; these and the clock lead
 * to LevelFinished, the one place that reports an outcome to LevelMgr. m_indexOfBoxCur ties
 * together the box shown, the camera's aim and the box a capture uses. Exit releases what Enter
 * set up and destroys the level's own object.
 */
#include "game/gameplay/level.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "basic/audio/audio2d_manager.h"
#include "basic/core/game_manager.h"
#include "basic/core/message_manager.h"
#include "basic/core/time_manager.h"
#include "basic/resources/helper.h"
#include "basic/resources/prefab_manager.h"
#include "basic/resources/resource_system.h"
#include "basic/ui/ui_manager.h"
#include "engine/trace/trace.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/random/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/gameplay/box.h"
#include "game/gameplay/girl.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level_mgr.h"

using QORVA::Basic::GameManager;
using QORVA::Basic::Helper;

void Level::Describe(engine::ClassBuilder<Level>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
    c.Field("LevelData", &Level::LevelData);
    c.Field("_boxRoot", &Level::_boxRoot);
    c.Field("_girlRoot", &Level::_girlRoot);
    c.Field("_posRoot", &Level::_posRoot);
    c.Field("_camera", &Level::_camera);
}

void Level::TraceLevel(const char* op) const {
    // Leaves before the fields and the state's name are built, so a disabled trace costs just this
    // test.
    if (!engine::Trace::Enabled()) return;
    engine::Trace::Write("level", {{"op", op}, {"number", LevelData.Number}, {"state", MemberName(m_levelState)}});
}

// Accepts any change of state without a check; the rules on which outcome may replace another are
// in LevelFinished.
void Level::SetLevelState(::LevelState state) {
    m_levelState = state;
    TraceLevel("state");
}

void Level::SetCorrectCur(int value) {
    // Stored before it is published, so a listener that asks the level for its count during the
    // dispatch gets the new one. The mistake and time setters keep the same order.
    _correctCur = value;
    GameManager::Instance().GetManager<QORVA::Basic::MessageManager>().DispatchMsg2<int, int>(
        _correctTopic, value, LevelData.SuccessCondition.NeedGirlCount);
}

void Level::SetMistakeCur(int value) {
    _mistakeCur = value;
    GameManager::Instance().GetManager<QORVA::Basic::MessageManager>().DispatchMsg2<int, int>(
        _mistakeTopic, value, LevelData.SuccessCondition.MistakeLimit);
}

void Level::SetTimeCur(float value) {
    _timeCur = value;
    GameManager::Instance().GetManager<QORVA::Basic::MessageManager>().DispatchMsg2<float, float>(
        _timeTopic, value, LevelData.SuccessCondition.TimeLimit);
}

void Level::Enter() {
    // Everything the level needs is checked before it starts: a refused level is never ACTING
    // and publishes nothing.
    const std::string where = "level " + std::to_string(LevelData.Number);
    // These checks work on local variables, so a level refused here has changed none of its
    // members. Only the first problem found is reported.
    std::vector<std::string> goalProblems = SuccessConditionProblems(LevelData.SuccessCondition);
    if (!goalProblems.empty()) throw std::runtime_error(where + ": " + goalProblems.front());
    std::vector<engine::Transform*> points =
        _posRoot ? Helper::FindChilds<engine::Transform>(&_posRoot->GetTransform(), "TargetPos", true)
                 : std::vector<engine::Transform*>{};
    std::vector<Box*> boxes =
        _boxRoot ? Helper::FindChilds<Box>(&_boxRoot->GetTransform(), "Box", false) : std::vector<Box*>{};
    if (boxes.empty()) throw std::runtime_error(where + ": no cabinet (a Box named \"...Box...\") under _boxRoot");

    auto& prefabs = GameManager::Instance().GetManager<QORVA::Basic::PrefabManager>();
    engine::Transform* girlParent = _girlRoot ? &_girlRoot->GetTransform() : &GetTransform();
    std::vector<Girl*> made =
        prefabs.InstantiatePrefabsFromResource<Girl>(GLOABAL_BUSINESS::PREFAB_GIRLS, girlParent, false);
    _allGirls.clear();
    for (Girl* g : made)
        if (g) _allGirls.emplace_back(g);
    // The points can be judged only after the girls are made, since a level without girls may do
    // without points. The girls must then be destroyed again before the throw.
    if (!_allGirls.empty() && points.size() < 2) {
        for (auto& g : _allGirls) engine::World::Current().Destroy(g->Owner());
        _allGirls.clear();
        throw std::runtime_error(where +
                                 ": girls need at least two target points (\"TargetPos\" under _posRoot), found " +
                                 std::to_string(points.size()));
    }

    // Must come before the camera is aimed below, because CameraPosChanged does nothing in any
    // other state.
    SetLevelState(::LevelState::ACTING);
    TraceLevel("enter");
    // Writing the zeros through the setters also publishes them with this level's limits, so
    // listeners start from the right figures.
    SetTimeCur(0.0f);
    SetMistakeCur(0);
    SetCorrectCur(0);

    _allPs.clear();
    for (engine::Transform* p : points) _allPs.push_back(p->Position());
    engine::Log::Info("目标位置个数:" + std::to_string(_allPs.size()));
    _allBoxs.assign(boxes.begin(), boxes.end());
    engine::Log::Info("柜子个数:" + std::to_string(_allBoxs.size()));
    // The integer range leaves out its upper end, so this is a valid index; the check for cabinets
    // above ensures the range is not empty.
    m_indexOfBoxCur = engine::Random::Range(0, int(_allBoxs.size()));
    engine::Log::Info("女孩个数:" + std::to_string(_allGirls.size()));

    // Copied before the shuffle, which would lose the order of creation. Clearing _walkTakenAt
    // makes WalkedGirls build its list anew even if the world's free count has not moved.
    _girlsAsMade = _allGirls;
    _walkTakenAt.reset();
    const size_t n = _allGirls.size();
    // Each place i swaps with a random place from i to n - 1, itself included, so every order can
    // come up.
    for (size_t i = 0; i < n; ++i) std::swap(_allGirls[i], _allGirls[size_t(engine::Random::Range(int(i), int(n)))]);

    size_t p = 0;
    for (auto& girl : _allGirls) {
        girl->Init({_allPs[p], _allPs[p + 1]}, int(p) + 10);
        // Moves on by a pair while a whole pair is left. Six points give p = 0, 2, 4, 0; five give
        // 0, 2, 0, leaving the last point unused; two give 0 each time. Girls who share a pair
        // also share the sort layer p + 10. With girls there are at least two points, so size() -
        // 1 cannot wrap.
        p = p + 2 < _allPs.size() - 1 ? p + 2 : 0;
    }

    for (size_t i = 0; i < _allBoxs.size(); ++i) {
        _allBoxs[i]->Init();
        if (i == size_t(m_indexOfBoxCur)) _allBoxs[i]->Show();
        else _allBoxs[i]->Hide();
    }
    // The limits come first, because the aim on the next line is clamped to them.
    CalcuateCameraLimitPosX();
    CameraPosChanged(_allBoxs[size_t(m_indexOfBoxCur)].Get());
    engine::Log::Info("当前关卡正式进入  Number = " + std::to_string(LevelData.Number));
    // Exit turns the UI's listener on again, so the two calls must stay paired.
    GameManager::Instance().GetManager<QORVA::Basic::UIManager>().SetAudioListenerEnable(false);
}

// Boxes that no longer exist are skipped, and an index outside the list hides all the others.
void Level::ShowOnly(size_t index) {
    for (size_t i = 0; i < _allBoxs.size(); ++i) {
        Box* box = _allBoxs[i].Get();
        if (!box) continue;
        if (i == index) box->Show();
        else box->Hide();
    }
}

void Level::CalcuateCameraLimitPosX() {
    // Recorded before the early return below, so that a level without a background does not
    // recompute, and log its error, on every frame.
    _cameraLimitsFor = engine::Screen::Changes();
    engine::Camera* camera = _camera.Get();
    engine::Transform* background = GetTransform().FindDirectChild("Background");
    auto* sprite = background ? background->Owner().GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!camera || !sprite) {
        // Nothing to keep the view within: the camera follows the cabinets unclamped.
        _leftCameraPosX = std::numeric_limits<float>::lowest();
        _rightCameraPosX = std::numeric_limits<float>::max();
        if (!sprite)
            engine::Log::Error("level " + std::to_string(LevelData.Number) +
                               ": no direct child \"Background\" with a sprite renderer; the camera is not limited");
        return;
    }
    engine::Bounds bounds = sprite->GetBounds();
    engine::Rect view = camera->PixelRect(engine::Screen::Width(), engine::Screen::Height());
    // A view of zero height would divide by zero, so it counts as square.
    float aspect = view.height > 0.0f ? view.width / view.height : 1.0f;
    // Half the view's width in world units. The camera's centre must stay this far inside each
    // edge of the background: size 5 in a 16:9 view gives 8.89, so a background from -15 to 15
    // limits the centre to -6.11 and 6.11.
    float half = camera->orthographicSize * aspect;
    _leftCameraPosX = bounds.Min().x + half;
    _rightCameraPosX = bounds.Max().x - half;
}

// Sets only the aim; CameraMoveEveryFrame does the moving. With limits of -6.11 and 6.11, a box at
// x = 9 gives an aim of 6.11. The aim's y is fixed at 0 and the camera keeps its z.
void Level::CameraPosChanged(Box* box) {
    engine::Camera* camera = _camera.Get();
    if (m_levelState != ::LevelState::ACTING || !camera || !box) return;
    float x = box->GetTransform().Position().x;
    float aim = x;
    if (x < _leftCameraPosX) aim = _leftCameraPosX;
    if (x > _rightCameraPosX) aim = _rightCameraPosX;
    _targetCameraPos = {aim, 0.0f, camera->GetTransform().Position().z};
}

void Level::CameraMoveEveryFrame() {
    engine::Camera* camera = _camera.Get();
    if (!camera) return;
    // The limits depend on the view's width, which a resized or rotated screen changes.
    if (_cameraLimitsFor != engine::Screen::Changes()) {
        // New limits alone would leave the old aim in place, so the current box is aimed at again
        // after them.
        CalcuateCameraLimitPosX();
        if (m_indexOfBoxCur >= 0 && size_t(m_indexOfBoxCur) < _allBoxs.size())
            CameraPosChanged(_allBoxs[size_t(m_indexOfBoxCur)].Get());
    }
    engine::Transform& t = camera->GetTransform();
    // The speed is 30 units a second, so a frame of 0.02 s moves the camera by at most 0.6.
    t.SetPosition(engine::MoveTowards(t.Position(), _targetCameraPos, _cameraMoveSpeed * engine::Time::DeltaTime()));
}

void Level::IUpdate() {
    if (m_levelState != ::LevelState::ACTING) return;
    SetTimeCur(TimeCur() + engine::Time::DeltaTime());
    // The clock is tested before the girls walk: in the frame that reaches the limit they take no
    // step, while the dialog and camera calls below still run. The second argument is false here
    // and true when the mistakes run out, which tells the two failures apart.
    if (TimeCur() >= LevelData.SuccessCondition.TimeLimit) {
        LevelFinished(false, false);
    } else {
        // The girls lie in memory in walking order, but with thousands of them a step's lines
        // come from outside the second-level cache: they are asked for a few girls ahead, her own
        // line first, then (once that has arrived) her scene object's. A few hundred girls are
        // in the caches, and asking would only cost.
        const std::vector<Girl*>& girls = WalkedGirls();
        const size_t n = girls.size();
        const bool askAhead = n >= 256;
        for (size_t i = 0; i < n; ++i) {
            // The distances of 8 and 4 depend on each other. Girl 8 is asked for at i = 0; at i =
            // 4 her line is read to find her transform, which is then asked for in turn. The
            // bounds tests keep both reads inside the list.
            if (askAhead && i + 8 < n) __builtin_prefetch(girls[i + 8]);
            if (askAhead && i + 4 < n) __builtin_prefetch(&girls[i + 4]->GetTransform());
            girls[i]->IUpdate();
        }
    }
    CalculateDialogShow();
    CameraMoveEveryFrame();
}

const std::vector<Girl*>& Level::WalkedGirls() {
    const uint64_t frees = Owner().GetWorld().Frees();
    // While the free count is unchanged no listed girl can have been freed, so the plain pointers
    // hold. An empty _walkTakenAt equals no count and forces a rebuild. The caller must not free
    // objects while it goes through the list; a patrol step frees none.
    if (_walkTakenAt != frees) {
        _walk.clear();  // keeps its storage: taking the list again allocates nothing
        for (auto& ref : _girlsAsMade)
            if (Girl* g = ref.Get()) _walk.push_back(g);
        _walkTakenAt = frees;
    }
    return _walk;
}

void Level::CalculateDialogShow() {
    _timerDialog += engine::Time::DeltaTime();
    if (_timerDialog < _intervalDialog) return;
    // Set to zero rather than reduced by the interval, so time beyond 7 s is dropped and two lines
    // are never scheduled closer together than that. The first line of a new level appears about 9
    // to 12 s into play.
    _timerDialog = 0.0f;
    float delay = engine::Random::Range(2.0f, 5.0f);
    const auto& lines = LevelData.DialogData._dialogMsgs;
    // An empty list has no line to show: nothing is scheduled.
    if (lines.empty()) return;
    const size_t line = size_t(engine::Random::Range(0, int(lines.size())));
    // The line belongs to this level: Exit drops it when it is still pending, and it is not shown
    // once the level is gone. The previous one has always run by now (its delay counts on every
    // frame, this interval only in play).
    _pendingDialog = GameManager::Instance().GetManager<QORVA::Basic::TimeManager>().AddTimeCallback(
        engine::Ref<engine::Object>(this), [this, line] { ShowDialogLine(line); }, delay, 1, -1.0f, false);
}

void Level::ShowDialogLine(size_t index) {
    const auto& lines = LevelData.DialogData._dialogMsgs;
    // The timer carries an index chosen seconds earlier, so it is checked against the list as it
    // is now.
    if (index >= lines.size()) return;
    // The message passes a view of the level's own text; a listener that needs it beyond the
    // level's life must copy it.
    GameManager::Instance().GetManager<QORVA::Basic::MessageManager>().DispatchMsg1<std::string_view>(_dialogTopic,
                                                                                                      lines[index]);
}

void Level::ChangeBox(bool left) {
    if (m_levelState != ::LevelState::ACTING || _allBoxs.empty()) return;
    // The index stops at both ends instead of wrapping: with three boxes, left at 0 stays at 0 and
    // right at 2 stays at 2.
    if (left) m_indexOfBoxCur = std::max(0, m_indexOfBoxCur - 1);
    else m_indexOfBoxCur = std::min(int(_allBoxs.size()) - 1, m_indexOfBoxCur + 1);
    ShowOnly(size_t(m_indexOfBoxCur));
    CameraPosChanged(_allBoxs[size_t(m_indexOfBoxCur)].Get());
}

void Level::CaptureGirl() {
    if (m_levelState != ::LevelState::ACTING || _allBoxs.empty()) return;
    Box* box = _allBoxs[size_t(m_indexOfBoxCur)].Get();
    // A box that cannot open ends the attempt before the sound and the search, so the press has no
    // effect at all.
    if (!box || !box->CanOpon()) return;
    // The sound goes with the opening, not with a catch: it plays before the search, even when no
    // girl turns out to be in reach.
    GameManager::Instance().GetManager<QORVA::Basic::Audio2DManager>().PlayShot(GLOABAL_BUSINESS::MUSIC_CAPTURED);

    float boxX = box->GetTransform().Position().x;
    Girl* caught = nullptr;
    for (auto& ref : _allGirls) {
        Girl* g = ref.Get();
        if (!g || g->IsCaptured()) continue;
        engine::Vec3 at = g->GetTransform().Position();
        // The reach is strict: a box at x = 3 takes girls between 1 and 5, but not at exactly 1 or
        // 5. Written as a negation, the test also turns away a position that is not a number.
        if (!(std::fabs(at.x - boxX) < m_distanceOfCapture)) continue;
        // One opening takes one girl, the one with the greatest y. At equal height the one earlier
        // in the shuffled list stays chosen.
        if (!caught || at.y > caught->GetTransform().Position().y) caught = g;
    }
    if (caught) caught->Captured(box);
    box->Open();
}

// Called by the girl when her pull arrives. The state is deliberately not tested, since she may
// arrive after the level has ended and still count.
void Level::CheckGirl(Girl* girl) {
    if (!girl) return;
    const SuccessCondition& goal = LevelData.SuccessCondition;
    const bool correct = girl->GirlType == goal.NeedGirlType;
    // The counter is published first, then the judgement, then any outcome, so a listener to the
    // judgement finds the count already updated.
    if (correct) SetCorrectCur(CorrectCur() + 1);
    else SetMistakeCur(MistakeCur() + 1);
    if (engine::Log::Wanted())
        engine::Log::Info((correct ? "女孩捕获正确! Type=" : "女孩捕获错误! Type=") + MemberName(girl->GirlType));
    // The screens answer the judgement itself (a tick or a cross, a chime or the mistake sound),
    // where she went in.
    GameManager::Instance().GetManager<QORVA::Basic::MessageManager>().DispatchMsg2<bool, float>(
        _judgedTopic, correct, girl->GetTransform().Position().x);
    if (CorrectCur() >= LevelData.SuccessCondition.NeedGirlCount) LevelFinished(true, false);
    // Both tests can hold at once. With 3 girls needed and 2 mistakes allowed, the second mistake
    // fails the level; a third correct girl still in flight then makes it a success above, and
    // this call, still true at 2 >= 2, is stopped by LevelFinished.
    if (MistakeCur() >= LevelData.SuccessCondition.MistakeLimit) LevelFinished(false, true);
}

void Level::LevelFinished(bool success, bool isFailure1) {
    // An outcome is announced once. Girls judged after the end can only turn a failure into a
    // success (the last needed girl was already in flight); a success is final, and a second
    // failure says nothing new.
    if (m_levelState == ::LevelState::SUCCESS) return;
    if (m_levelState == ::LevelState::FAILURE && !success) return;
    // Set before LevelMgr is told, so that it reads the final state and a call coming back here
    // meets the guards above.
    SetLevelState(success ? ::LevelState::SUCCESS : ::LevelState::FAILURE);
    engine::Log::Info("关卡结束! 结果=" + MemberName(m_levelState));
    GameManager::Instance().GetManager<LevelMgr>().LevelCompleted(success, isFailure1);
}

void Level::Exit() {
    // Done first, so that a frame, a change of box or a capture arriving from now on does nothing.
    SetLevelState(::LevelState::EXIT);
    TraceLevel("exit");
    if (_pendingDialog)
        GameManager::Instance().GetManager<QORVA::Basic::TimeManager>().RemoveTimeCallback(*_pendingDialog);
    _pendingDialog.reset();
    SetTimeCur(0.0f);
    SetMistakeCur(0);
    SetCorrectCur(0);
    // Girls already destroyed are skipped. Clear takes each of the others off the message bus and
    // destroys her object, so the lists are emptied right after, including the plain pointers in
    // _walk.
    for (auto& g : _allGirls)
        if (g) g->Clear();
    _allGirls.clear();
    _girlsAsMade.clear();
    _walk.clear();
    _walkTakenAt.reset();
    for (auto& b : _allBoxs)
        if (b) b->Clear();
    _allBoxs.clear();
    GameManager::Instance().GetManager<QORVA::Basic::UIManager>().SetAudioListenerEnable(true);
    // Comes after the last use of the level's members, because it destroys the object this
    // component sits on; the static call below needs none of them.
    engine::World::Current().Destroy(Owner());
    QORVA::Basic::ResourceSystem::ClearAllUnsedDataAsync();
}
