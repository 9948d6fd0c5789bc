/*
 * Moves one girl through patrol, capture and judgement. While m_isCaptured is false, the level's
 * frame call steps her between her patrol points. Captured sets that flag, which stops the patrol,
 * and hands her movement to a function on the update manager. That function brings her to the box
 * and passes her to Level::CheckGirl. Revive lets the patrol go on, while Clear ends her use and
 * destroys her object. Init has to come first, since it supplies the points and fetches the
 * components.
 */
#include "game/gameplay/girl.h"

#include "basic/core/game_manager.h"
#include "basic/core/message_manager.h"
#include "basic/core/update_manager.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "game/gameplay/box.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"

using QORVA::Basic::GameManager;

void Girl::Describe(engine::ClassBuilder<Girl>& c) {
    c.Base<engine::Component>();
    c.ComponentFactory();
    c.Field("GirlType", &Girl::GirlType);
    c.Method("Revive", &Girl::Revive);
}

void Girl::Init(std::vector<engine::Vec3> targetPos, int sortLayer) {
    if (!_animator) _animator = Owner().GetComponent<engine::Animator>();
    if (!_sp) _sp = Owner().GetComponent<engine::SpriteRenderer>();
    if (!_audioSource) _audioSource = Owner().GetComponent<engine::AudioSource>();

    m_isCaptured = false;
    // The upper bound is the next float above 3.0, so 3.0 itself can be drawn even where the range
    // leaves out its upper end.
    _moveSpeed = engine::Random::Range(1.0f, std::nextafter(3.0f, 4.0f));
    _canChangeDir = false;
    _targetPosArray = std::move(targetPos);
    // Sets _walkingTo, which ChangedFlipX below compares with her position.
    WalkTo(0);

    // at() throws when there are fewer than two points; Level::Enter refuses such a level before
    // it calls Init.
    engine::Vec3 a = _targetPosArray.at(0), b = _targetPosArray.at(1);
    float x = engine::Random::Range(std::min(a.x, b.x), std::max(a.x, b.x));
    // Only x is random; y and z come from the first point. With points (-4, 1) and (6, 3) she
    // starts at y = 1, walks level to the first point, then slants up to the second.
    GetTransform().SetPosition({x, a.y, a.z});
    if (_sp) _sp->sortingOrder = sortLayer;
    ChangedFlipX();
    Owner().SetActive(true);

    auto& bus = GameManager::Instance().GetManager<QORVA::Basic::MessageManager>();
    // The bus was given a raw pointer, so on a repeated Init the old message must leave the bus
    // before the assignment below deletes it.
    if (_msgPauseInGame) bus.RemoveMsg(_msgPauseInGame.get());
    engine::Ref<Girl> self(this);
    _msgPauseInGame =
        std::make_unique<QORVA::Basic::MsgAct1<bool>>(GLOABAL_BUSINESS::MESSAGE_PAUSEINGAME, [self](bool pause) {
            if (self) self->EnableMusicOfWalk(pause);
        });
    bus.AddMsg(_msgPauseInGame.get());
}

// An index outside the list, negative ones included because size_t makes them huge, clears _walks,
// and Patrol then leaves her standing.
void Girl::WalkTo(int index) {
    _forwardIndex = index;
    _walks = size_t(index) < _targetPosArray.size();
    if (_walks) _walkingTo = _targetPosArray[size_t(index)];
}

void Girl::ChangedFlipX() {
    if (_sp) _sp->flipX = GetTransform().Position().x > _walkingTo.x;
}

void Girl::Patrol() {
    if (m_isCaptured || !_walks) return;
    // Turning takes a frame of its own, without a step. The modulo cannot divide by zero, because
    // _walks is true only when the list holds the point; two points alternate 0, 1, 0.
    if (_canChangeDir) {
        WalkTo((_forwardIndex + 1) % int(_targetPosArray.size()));
        _canChangeDir = false;
        ChangedFlipX();
        return;
    }
    float step = _moveSpeed * engine::Time::DeltaTime();
    engine::Vec3 target = _walkingTo;
    engine::Vec3 at = engine::MoveTowards(GetTransform().Position(), target, step);
    GetTransform().SetPosition(at);
    // She turns once less than one step remains: at speed 2 and 0.02 s a frame, within 0.04. A
    // frame of zero length gives step 0, and the strict comparison then never asks for a turn.
    if (engine::Distance(at, target) < step) _canChangeDir = true;
}

void Girl::EnableMusicOfWalk(bool pause) {
    if (_audioSource) _audioSource->SetEnabled(!pause);
}

void Girl::Captured(Box* box) {
    // From here Patrol returns early and Level::CaptureGirl passes her over, so the pull alone
    // moves her and she cannot be caught twice.
    m_isCaptured = true;
    _beCapturedFromBox = box;
    if (_animator) _animator->SetTrigger("Captured");
    // Owned by the girl: the pull ends with her, and its closure fits in place.
    GameManager::Instance().GetManager<QORVA::Basic::UpdateManager>().AddUpdate(
        engine::Ref<engine::Object>(this), [this] { return MoveToBoxBeCaptured(); });
    if (engine::Log::Wanted()) engine::Log::Info("该女孩被捕获! GirlType = " + MemberName(GirlType));
}

// Returns true when the pull is over and false while she is still on her way. The box's position
// is read again on each call, so she follows a box that moves. At 5 units a second and 0.02 s a
// frame she covers 0.1 a call, about 20 calls for 2 units.
bool Girl::MoveToBoxBeCaptured() {
    Box* box = _beCapturedFromBox.Get();
    if (!box) return true;
    engine::Vec3 target = box->GetTransform().Position();
    engine::Vec3 at =
        engine::MoveTowards(GetTransform().Position(), target, _speedOfBeCaptured * engine::Time::DeltaTime());
    GetTransform().SetPosition(at);
    if (engine::Distance(at, target) > 0.1f) return false;
    if (Level* level = GameManager::Instance().GetManager<LevelMgr>().CurLevel()) level->CheckGirl(this);
    return true;
}

// _forwardIndex and _walkingTo stay as they were, so she resumes towards the point she was heading
// for when caught. Resetting the box also ends a pull still running, without a judgement.
void Girl::Revive() {
    engine::Log::Info("女孩复活到新地方");
    if (!_targetPosArray.empty())
        GetTransform().SetPosition(_targetPosArray[size_t(engine::Random::Range(0, int(_targetPosArray.size())))]);
    m_isCaptured = false;
    _beCapturedFromBox.Reset();
}

void Girl::Clear() {
    _beCapturedFromBox.Reset();
    // Marks her as captured so that neither a patrol step nor a capture picks her up once she is
    // being cleared.
    m_isCaptured = true;
    // The bus must drop its raw pointer before her component, which owns the message, is
    // destroyed.
    if (_msgPauseInGame)
        GameManager::Instance().GetManager<QORVA::Basic::MessageManager>().RemoveMsg(_msgPauseInGame.get());
    engine::World::Current().Destroy(Owner());
}
