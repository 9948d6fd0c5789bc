// Shared by the advertising tests (also the JVM ones in tests/game/ads_jni): a world stepped by
// hand with the host bridge attached and the test scenes of resources/Scenes, or the game's own
// first scene, plus readers for the log and helpers that press the front's dialog buttons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resource_store.h"
#include "engine/assets/scene_files.h"
#include "engine/host/host_bridge.h"
#include "engine/host/backends/scripted/scripted_host.h"
#include "engine/log/log.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "game/ads/ad_empty.h"
#include "game/module.h"
#include "tests/support/world_fixture.h"

namespace ads_test {

// tests/game/ads/resources, from this folder or a sibling one.
inline std::filesystem::path Resources() {
    return std::filesystem::weakly_canonical(std::filesystem::path(CC_TEST_DATA_DIR) / ".." / "ads" / "resources");
}

class AdsTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterGameplayModule();
        engine::HostBridge::Reset();
        AdEmpty::ResetClassState();
        engine::ResourceStore::Instance().AddRoot(Resources());
        NewWorld();
    }

    // A world of its own with the test scenes: the front of an earlier world is gone with it,
    // what the front holds class-wide (the platform) is not.
    void NewWorld() {
        WorldTest::NewWorld();
        engine::HostBridge::Attach(world);
        engine::SceneFiles::Use(world, Resources() / "Scenes");
    }

    void TearDown() override {
        WorldTest::TearDown();  // the world ends before the bridge and the resource root go
        engine::HostBridge::Reset();
        AdEmpty::ResetClassState();
        engine::ResourceStore::Instance().ResetRoots();
        engine::Log::SetEnabled(true);
        engine::Log::SetEchoToStderr(true);
        engine::Time::Reset();
    }

    // A scripted host reporting `platform` (nothing for an empty one).
    engine::ScriptedHost& InstallScripted(const std::string& platform = "") {
        auto& host = engine::HostBridge::Install(std::make_unique<engine::ScriptedHost>());
        if (!platform.empty()) host.SetStaticText("platformName", platform);
        return host;
    }

    // Loads a test scene and runs its first frame; the log stays on when `keepLog`.
    AdEmpty& LoadFront(int buildIndex = 0, bool keepLog = true) {
        AdEmpty::SetCommandLine(false, keepLog);
        EXPECT_TRUE(world.LoadScene(buildIndex));
        RunFrames();
        AdEmpty* front = AdEmpty::Instance();
        if (!front) throw std::runtime_error("the test scene made no advertising front");
        return *front;
    }

    // "Panel/RewardDialog" and so on, beneath the front's canvas.
    engine::SceneObject* Dialog(const std::string& name) {
        engine::Transform* t = AdEmpty::Instance()->GetTransform().Find("CustomCanvas/Panel/" + name);
        return t ? &t->Owner() : nullptr;
    }
    engine::Button& DialogButton(const std::string& dialog, const std::string& button) {
        return *Dialog(dialog)->GetTransform().FindDirectChild(button)->Owner().GetComponent<engine::Button>();
    }
    // A click as the player makes it: the dialog must be showing for the button to take it.
    void Press(const std::string& dialog, const std::string& button) {
        EXPECT_TRUE(DialogButton(dialog, button).Click()) << dialog << "/" << button << " did not take the click";
    }

    // Info lines logged since the last call.
    std::vector<std::string> TakeInfoLines() {
        std::vector<std::string> out;
        for (auto& m : logs)
            if (m.level == engine::LogLevel::Info) out.push_back(m.text);
        logs.clear();
        return out;
    }
};

// The scripted host's calls, "method" or "method:arg", taken from `from` on.
inline std::vector<std::string> CallTexts(const engine::ScriptedHost& host, size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < host.Calls().size(); ++i) {
        const engine::HostCall& c = host.Calls()[i];
        out.push_back(c.arg ? c.method + ":" + *c.arg : c.method);
    }
    return out;
}

using Texts = std::vector<std::string>;

}  // namespace ads_test
