// LevelMgr: the game flow. Loads every level template of "Levels", makes and leaves level
// instances by number, holds the game's pause flag, forwards frames and the player's commands
// to the current level, and answers a finished level with the result screen and an
// interstitial advertisement.
//
// PauseInGame publishes "PauseInGame" on every write, changed or not. It gates only the level's
// frame and the commands: timers and the pull of a captured girl go on while it is set.
// Entering a level writes it true, false, true: a new level waits behind its task screen.
//
// While the success screen shows, the pictures of the next level's first frame (those its
// template, the HUD and the task screen name, and each girl's first walking picture) are
// readied ahead (ResourceSystem::PreloadAsync: their textures made, or their pixels decoded),
// so that the first frame only draws; entering a level waits for what is still in flight. The
// templates read for it are held until the next level is readied. After the last
// level, and after a lost one, nothing is readied ahead.
//
// The level templates are loaded one by one: one that does not load is left out and named as
// an error (on stderr also while the engine log is off). A level that cannot be entered (no
// template with the number, or refused by Level::Enter) brings back the start screen, is named
// the same way, and EnterLevelByNumber rethrows its error.
#pragma once

#include <memory>
#include <vector>

#include "basic/core/manager_base.h"
#include "engine/assets/preload_operation.h"
#include "engine/assets/template.h"
#include "engine/reflect/class_builder.h"
#include "engine/scene/scene_object.h"
#include "game/gameplay/level_data.h"

class Level;

class LevelMgr : public QORVA::Basic::ManagerBase {
public:
    bool PauseInGame() const { return _pauseInGame; }
    void SetPauseInGame(bool pause);
    Level* CurLevel() const;
    const std::vector<std::shared_ptr<engine::Template>>& AllLevelsPrefabs() const { return m_allLevelsPrefabs; }
    // The parent of every level instance: "LevelRoot", made when first needed.
    engine::Transform& LevelRootTran();

    void IUpdate() override;
    void EnterLevelByNumber(int number);
    void ShowLevelPanel(bool show);
    void ShowTaskPanel(bool show);
    void ShowPausePanel(bool show);
    void Btn_Left();
    void Btn_Right();
    void Btn_Capture();
    void LevelCompleted(bool success, bool isFailure1);
    void NextToLevel();
    void RestartGame();
    void BackToStart();
    bool ExistLevelNumber(int number) const;
    // Throws "获取Level失败! number=<n>" when no template has the number.
    Level* NewLevelInstance(int number);
    const ::LevelData* GetLevelDataByNumber(int number) const;

    static void Describe(engine::ClassBuilder<LevelMgr>& c);

protected:
    void InitData() override;
    void ClearData() override;

private:
    friend class engine::FactoryAccess;  // the default factory
    LevelMgr() = default;
    void LeaveCurrentLevel();
    // The template of level `number`, or nullptr.
    const std::shared_ptr<engine::Template>* TemplateOf(int number) const;
    // Starts readying the pictures of level `number`'s first frame, when there is one.
    void PreloadLevel(int number);

    bool _pauseInGame = false;
    engine::Ref<Level> m_curLevel;
    std::vector<std::shared_ptr<engine::Template>> m_allLevelsPrefabs;
    engine::Ref<engine::SceneObject> _levelRootTran;
    std::shared_ptr<engine::PreloadOperation> m_preload;  // the next level's pictures, decoded ahead
    // The templates read for that preload (the HUD, the task screen, the girls), held until the
    // next level is readied or the player is back on the start screen: leaving a level frees
    // what nothing uses, and they would be read and parsed again in the next level's first frame
    // and in the next success screen's.
    std::vector<std::shared_ptr<engine::Asset>> m_preloadTemplates;
};
