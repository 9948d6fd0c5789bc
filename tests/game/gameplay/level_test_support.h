// A world with the root object, its managers and the game-flow manager, playing the test levels
// of resources/common (Levels, Boxs, Sprites, Musics) with the girls of resources/girls. The
// fixture (on the shared world fixture; `problems` holds the warning and error lines) records
// what the level publishes on the bus and counts the result screens asked for.
//
// The test roots replace the built-in root (the shipped levels and girls would join the folder
// loads otherwise); ResetRoots in TearDown puts it back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "basic/core/game_manager.h"
#include "basic/core/message_manager.h"
#include "basic/core/msg.h"
#include "basic/ui/ui_manager.h"
#include "engine/assets/resource_store.h"
#include "engine/host/host_bridge.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/random/random.h"
#include "game/gameplay/box.h"
#include "game/gameplay/girl.h"
#include "game/gameplay/global_business.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_mgr.h"
#include "game/module.h"
#include "tests/support/world_fixture.h"

namespace level_test {

using QORVA::Basic::GameManager;
using QORVA::Basic::MsgAct1;
using QORVA::Basic::MsgAct2;

inline std::string Common() { return CC_TEST_DATA_DIR "/resources/common"; }
inline std::string Girls() { return CC_TEST_DATA_DIR "/resources/girls"; }

class LevelFixture : public test::WorldTest {
protected:
    LevelFixture() : WorldTest(1.0 / 60.0) {}
    void SetUp() override {
        WorldTest::SetUp();
        engine::Random::Seed(20261223);
        engine::Screen::ReportSize(1920, 1080);  // aspect 16:9: half a view of size 5 is 80/9 wide
        RegisterGameplayModule();
        engine::ResourceStore::Instance().SetRoots(roots);
        NewWorld();  // made on the test roots, as the game makes its world
        GameManager::Instance();
        RunFrames();  // the root's first frame: the framework's managers made and initialised
        GameManager::Instance().AddManagerNoQORVA<LevelMgr>(true);
        Subscribe();
    }
    void TearDown() override {
        subscriptions.clear();
        WorldTest::TearDown();
        engine::HostBridge::Reset();
        engine::ResourceStore::Instance().ResetRoots();
        engine::Log::SetEchoToStderr(true);
    }

    void Subscribe() {
        auto& bus = GameManager::Instance().GetManager<QORVA::Basic::MessageManager>();
        auto add = [&](std::unique_ptr<QORVA::Basic::MsgBase> m) {
            bus.AddMsg(m.get());
            subscriptions.push_back(std::move(m));
        };
        for (const char* name : {GLOABAL_BUSINESS::MESSAGE_CORRECTCOUNT, GLOABAL_BUSINESS::MESSAGE_MISTAKECOUNT})
            add(std::make_unique<MsgAct2<int, int>>(name, [this, name](int v, int limit) {
                counts.push_back(std::string(name) + " " + std::to_string(v) + "/" + std::to_string(limit));
            }));
        add(std::make_unique<MsgAct2<float, float>>(GLOABAL_BUSINESS::MESSAGE_LEVELTIMEPASE,
                                                    [this](float t, float) { times.push_back(t); }));
        add(std::make_unique<MsgAct1<bool>>(GLOABAL_BUSINESS::MESSAGE_PAUSEINGAME,
                                            [this](bool p) { pauses.push_back(p); }));
        add(std::make_unique<MsgAct1<std::string_view>>(GLOABAL_BUSINESS::MESSAGE_DIALOG,
                                                        [this](std::string_view line) { dialogs.emplace_back(line); }));
    }

    void Seconds(double s) { RunFrames(int(s * 60.0 + 0.5)); }
    // Interstitials asked for by a finished level.
    int ResultScreens() const { return int(std::count(logged.begin(), logged.end(), "游戏结束 插屏广告")); }

    LevelMgr& Flow() { return GameManager::Instance().GetManager<LevelMgr>(); }
    Level& Enter(int number) {
        Flow().EnterLevelByNumber(number);
        Level* level = Flow().CurLevel();
        if (!level) throw std::runtime_error("no current level after entering " + std::to_string(number));
        return *level;
    }
    // Closes the task screen as its button does: the level's clock starts.
    void Play() { Flow().SetPauseInGame(false); }

    // Steps to cabinet `index` as the player does (left to the first, then right).
    static void GoToBox(Level& level, int index) {
        for (size_t i = 0; i < level.Boxes().size(); ++i) level.ChangeBox(true);
        for (int i = 0; i < index; ++i) level.ChangeBox(false);
    }
    static Girl* GirlOfType(Level& level, GirlType type) {
        for (auto& g : level.Girls())
            if (g && g->GirlType == type) return g.Get();
        return nullptr;
    }
    // Every girl far away from every cabinet, so that a test places only the ones it needs.
    static void SendGirlsAway(Level& level) {
        for (auto& g : level.Girls()) g->GetTransform().SetPosition({500.0f, -1.0f, 0.0f});
    }
    static void Place(Girl* girl, float x, float y) { girl->GetTransform().SetPosition({x, y, 0.0f}); }
    // At the centre cabinet (x 0, y -0.5), with only the girl of `type` near it, `dx` away: the
    // capture pulls her in (about 0.2 s per unit at 5 units a second).
    static Girl* CaptureAtCentre(Level& level, GirlType type, float dx) {
        GoToBox(level, 1);
        SendGirlsAway(level);
        Girl* girl = GirlOfType(level, type);
        Place(girl, dx, -1.0f);
        level.CaptureGirl();
        return girl;
    }

    // The result, task and start screens of the shipped content, made ready for pushing.
    void UseRealScreens() {
        auto& store = engine::ResourceStore::Instance();
        store.SetRoots({engine::ResourceStore::BuiltInRoot()});
        GameManager::Instance().GetManager<QORVA::Basic::UIManager>().GetAllUIPanel("Assembly-Gameplay");
        store.SetRoots(roots);
    }

    // The resource roots the game-flow manager loads its levels from; a fixture may set others
    // in its constructor.
    std::vector<std::string> roots{Girls(), Common()};
    std::vector<std::unique_ptr<QORVA::Basic::MsgBase>> subscriptions;

    std::vector<std::string> counts;  // "LevelCorrectCount 1/2", in order
    std::vector<float> times;
    std::vector<bool> pauses;
    std::vector<std::string> dialogs;
};

}  // namespace level_test
