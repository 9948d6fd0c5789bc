#include "game/gameplay/level_mgr.h"

#include <cstdio>
#include <utility>

#include "basic/core/framework_exception.h"
#include "basic/core/game_manager.h"
#include "basic/core/message_manager.h"
#include "basic/resources/resource_system.h"
#include "basic/ui/ui_manager.h"
#include "engine/assets/resource_store.h"
#include "engine/log/log.h"
#include "engine/render/screen_reveal.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/ads/ad_empty.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/screens/failure_panel.h"
#include "game/screens/level_panel.h"
#include "game/screens/pause_panel.h"
#include "game/screens/start_panel.h"
#include "game/screens/success_panel.h"
#include "game/screens/taskpanel.h"

using QORVA::Basic::GameManager;
using QORVA::Basic::UIManager;

namespace {
UIManager& UI() { return GameManager::Instance().GetManager<UIManager>(); }

// A level that cannot be loaded or played is an authoring fault the player would otherwise
// never see: the advertising front switches the engine log off in normal runs, so the error
// also goes to stderr then.
void ReportLevelError(const std::string& text) {
    engine::Log::Error(text);
    if (!engine::Log::Enabled()) std::fprintf(stderr, "cabinet-catch: error: %s\n", text.c_str());
}
}  // namespace

void LevelMgr::Describe(engine::ClassBuilder<LevelMgr>& c) {
    c.Base<QORVA::Basic::ManagerBase>();
    c.DefaultFactory<QORVA::Basic::ManagerBase>();
}

void LevelMgr::SetPauseInGame(bool pause) {
    _pauseInGame = pause;
    GameManager::Instance().GetManager<QORVA::Basic::MessageManager>().DispatchMsg1<bool>(
        GLOABAL_BUSINESS::MESSAGE_PAUSEINGAME, pause);
}

engine::Transform& LevelMgr::LevelRootTran() {
    if (!_levelRootTran) {
        engine::SceneObject& root = engine::World::Current().CreateObject("LevelRoot");
        root.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        _levelRootTran = &root;
    }
    return _levelRootTran->GetTransform();
}

void LevelMgr::InitData() {
    // One template at a time: a broken one is named and left out, the others stay playable.
    m_allLevelsPrefabs.clear();
    auto& store = engine::ResourceStore::Instance();
    for (const std::string& path : store.List(engine::Template::Kind(), GLOABAL_BUSINESS::PREFAB_LEVELS)) {
        try {
            std::shared_ptr<engine::Template> level = store.Load<engine::Template>(path);
            if (level && level->Prototype<Level>()) m_allLevelsPrefabs.push_back(std::move(level));
            else ReportLevelError("level template '" + path + "' has no Level component on its root");
        } catch (const std::exception& e) {
            ReportLevelError("level template '" + path + "' cannot be loaded: " + e.what());
        }
    }
    SetPauseInGame(true);
}

void LevelMgr::ClearData() {
    m_curLevel.Reset();
    m_preloadTemplates.clear();
    m_allLevelsPrefabs.clear();
    SetPauseInGame(true);
    _levelRootTran.Reset();
}

void LevelMgr::IUpdate() {
    if (_pauseInGame) return;
    if (Level* level = CurLevel()) level->IUpdate();
}

Level* LevelMgr::CurLevel() const { return m_curLevel.Get(); }

const std::shared_ptr<engine::Template>* LevelMgr::TemplateOf(int number) const {
    for (auto& t : m_allLevelsPrefabs)
        if (const Level* l = t->Prototype<Level>(); l && l->LevelData.Number == number) return &t;
    return nullptr;
}

bool LevelMgr::ExistLevelNumber(int number) const { return TemplateOf(number) != nullptr; }

Level* LevelMgr::NewLevelInstance(int number) {
    if (auto* t = TemplateOf(number)) return engine::Instantiate(*t, &LevelRootTran()).GetComponent<Level>();
    throw QORVA::Basic::FrameworkException("获取Level失败! number=" + std::to_string(number));
}

const ::LevelData* LevelMgr::GetLevelDataByNumber(int number) const {
    if (Level* level = CurLevel(); level && level->LevelData.Number == number) return &level->LevelData;
    if (auto* t = TemplateOf(number)) return &(*t)->Prototype<Level>()->LevelData;
    return nullptr;
}

void LevelMgr::LeaveCurrentLevel() {
    if (Level* level = CurLevel()) level->Exit();
    m_curLevel.Reset();
}

void LevelMgr::EnterLevelByNumber(int number) {
    // A picture still being decoded ahead is waited for rather than decoded a second time.
    if (auto preload = std::exchange(m_preload, nullptr)) preload->Finish();
    SetPauseInGame(true);
    LeaveCurrentLevel();
    Level* level = nullptr;
    try {
        level = NewLevelInstance(number);
        m_curLevel = level;
        level->Enter();
    } catch (const std::exception& e) {
        // A level that cannot be played is taken away again and the player is back on the
        // start screen, whose buttons work; the error names what is wrong.
        if (level) engine::World::Current().Destroy(level->Owner());
        m_curLevel.Reset();
        ReportLevelError(std::string("level ") + std::to_string(number) + " cannot be played: " + e.what());
        UI().PushUIPanel<StartPanel>();
        throw;
    }
    ShowLevelPanel(true);
    ShowTaskPanel(true);
    // Every pixel changes: the level is shown over a few frames rather than in one long one.
    engine::World::Current().System<engine::ScreenReveal>().Ask();
}

void LevelMgr::ShowLevelPanel(bool show) {
    SetPauseInGame(!show);
    if (show) {
        if (auto* panel = UI().PushUIPanel<LevelPanel>()) panel->RefreshUI(CurLevel());
    } else {
        UI().PopUIPanel<LevelPanel>();
    }
}

void LevelMgr::ShowTaskPanel(bool show) {
    SetPauseInGame(show);
    if (show) {
        if (auto* panel = UI().PushUIPanel<Taskpanel>()) panel->RefreshUI(CurLevel());
    } else {
        UI().PopUIPanel<Taskpanel>();
    }
}

void LevelMgr::ShowPausePanel(bool show) {
    SetPauseInGame(show);
    if (show) UI().PushUIPanel<PausePanel>();
    else UI().PopUIPanel<PausePanel>();
}

void LevelMgr::Btn_Left() {
    if (Level* level = CurLevel(); level && !_pauseInGame) level->ChangeBox(true);
}

void LevelMgr::Btn_Right() {
    if (Level* level = CurLevel(); level && !_pauseInGame) level->ChangeBox(false);
}

void LevelMgr::Btn_Capture() {
    if (Level* level = CurLevel(); level && !_pauseInGame) level->CaptureGirl();
}

void LevelMgr::LevelCompleted(bool success, bool isFailure1) {
    SetPauseInGame(true);
    if (success) {
        if (auto* panel = UI().PushUIPanel<SuccessPanel>()) panel->RefreshUI(CurLevel());
        if (Level* level = CurLevel()) PreloadLevel(level->LevelData.Number + 1);
    } else {
        if (auto* panel = UI().PushUIPanel<FailurePanel>()) panel->RefreshUI(CurLevel(), isFailure1);
    }
    engine::Log::Info("游戏结束 插屏广告");
    if (AdEmpty* front = AdEmpty::Instance()) front->ADShowChaPing();
}

void LevelMgr::PreloadLevel(int number) {
    using QORVA::Basic::ResourceSystem;
    auto* t = TemplateOf(number);
    if (!t) return;
    // What the level's first frame draws: the level, the HUD under the task screen (the HUD's
    // pictures are let go while the success screen covers it) and the girls.
    std::vector<std::shared_ptr<engine::Asset>> assets{*t}, templates;
    for (const char* panel : {GLOABAL_BUSINESS::PANEL_LEVEL, GLOABAL_BUSINESS::PANEL_TASK})
        if (auto p = ResourceSystem::LoadAsset<engine::Template>(panel)) {
            assets.push_back(p);
            templates.push_back(p);
        }
    // The picture each girl first walks with; the rest of her animation is drawn later, a frame
    // at a time, and would only wait in memory.
    if (auto girls = ResourceSystem::LoadAllAssets<engine::Template>(GLOABAL_BUSINESS::PREFAB_GIRLS, false))
        for (const auto& girl : *girls) {
            templates.push_back(girl);
            if (const auto* look = girl->Prototype<engine::SpriteRenderer>(); look && look->sprite)
                assets.push_back(look->sprite);
        }
    m_preloadTemplates = std::move(templates);
    m_preload = ResourceSystem::PreloadAsync(assets);
}

void LevelMgr::NextToLevel() {
    Level* level = CurLevel();
    if (!level) return;
    int next = level->LevelData.Number + 1;
    if (ExistLevelNumber(next)) EnterLevelByNumber(next);
    else BackToStart();
}

void LevelMgr::RestartGame() {
    if (Level* level = CurLevel()) EnterLevelByNumber(level->LevelData.Number);
}

void LevelMgr::BackToStart() {
    SetPauseInGame(true);
    LeaveCurrentLevel();
    m_preloadTemplates.clear();
    UI().PushUIPanel<StartPanel>();
}
