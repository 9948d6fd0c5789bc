/*
 * Installs desktop hosts by kind name and checks what the game can observe through the bridge: the
 * platform text, whether calls are taken, and whether a script can send a message back. The second
 * test joins the script parser, the script runner and the bridge over a headless output, and runs
 * the same script line under two kinds of host. Only the scripted kind lets the line through to
 * the receiver; the other must report an error.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/host/desktop_host.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "tests/engine/host/host_fixture.h"

using engine::HostBridge;
using host_test::HostTest;

namespace {

TEST_F(HostTest, EachDesktopHostReportsThePlatformItWasGiven) {
    struct Case {
        const char* kind;
        const char* platform;
        std::optional<std::string> reported;
        bool callsTaken;
    };
    // The "none" kind is handed a platform and still reports nothing and takes no call, so the
    // platform is visible only through a host that is really there.
    const Case cases[] = {
        {"none", "MI", std::nullopt, false},
        {"sim", "VIVO", "VIVO", true},
        {"scripted", "OPPO", "OPPO", true},
        {"scripted", "", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.platform);
        engine::InstallDesktopHost(c.kind, c.platform);
        EXPECT_EQ(HostBridge::ReadStaticText("platformName"), c.reported);
        EXPECT_EQ(HostBridge::Call("ADShowBanner"), c.callsTaken);
    }
    // An unknown kind is an exception, not a silent fall back to running without a host.
    EXPECT_THROW(engine::InstallDesktopHost("phone", ""), std::invalid_argument);
}

// The script's host line goes the whole way: parsed, run by the script runner, queued by the
// scripted host, delivered to the default receiver at the next frame.
TEST_F(HostTest, AScriptsHostLineNeedsTheScriptedHostAndReachesTheReceiver) {
    auto output = engine::VideoOutput::OpenHeadless(64, 64);
    engine::RenderSystem render(world, *output);
    engine::InputSystem input(world, *output, false);
    HostBridge::SetDefaultReceiver("Front");
    auto& receiver = AddReceiver("Front");

    for (const char* kind : {"sim", "scripted"}) {
        SCOPED_TRACE(kind);
        engine::InstallDesktopHost(kind, "");
        // Cleared in each round, so the error looked for below can only come from the kind being
        // tried.
        logs.clear();
        auto parsed = engine::ParseScript("host ReceiveRewardFromAndroid Reward\n");
        // Has to be a fatal check: std::get below throws when the parse gave the other
        // alternative.
        ASSERT_TRUE(std::holds_alternative<engine::Script>(parsed));
        engine::ScriptRunner runner(world, input, render, std::get<engine::Script>(parsed));
        // One frame is for the runner to reach the line and queue the message, the next for the
        // bridge to deliver it.
        RunFrames(2);
        if (std::string(kind) == "sim") {
            EXPECT_TRUE(receiver.received.empty());
            EXPECT_TRUE(Logged(engine::LogLevel::Error, "need --host scripted"));
        } else {
            // The records are not cleared between rounds, so exactly one here also depends on the
            // sim round having delivered nothing.
            ASSERT_EQ(receiver.received.size(), 1u);
            EXPECT_EQ(receiver.received[0].method, "ReceiveRewardFromAndroid");
            EXPECT_EQ(receiver.received[0].text, "Reward");
        }
    }
}

}  // namespace
