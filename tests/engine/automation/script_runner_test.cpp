// Playing scripts in the frame loop: waits, clicks through the event system, keys, host lines,
// screenshots, quitting, the trace's click events — and recording a player's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/automation/input_recorder.h"
#include "engine/automation/script_runner.h"
#include "engine/trace/trace.h"
#include "engine/input/input_system.h"
#include "engine/render/headless_scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace {

namespace fs = std::filesystem;

// Plays scripts on a headless scene and checks their effects: clicks with their frame numbers,
// trace events, files, log errors and the quit reason. ScriptScene holds the input system and the
// buttons; its Play parses a text, installs a new runner and steps frames until the count is used
// up or the world is asked to quit. Commands follow one another within a frame until one has to
// wait. The recorder tests go the other way, turning input events into a script and playing it
// back.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Buttons "Button-A" (left) and "Button-Left" (right) on a canvas, and a "Cover" panel over
// Button-A that starts hidden. Each click appends the button's name and the frame number.
struct ScriptScene : test::HeadlessScene {
    ScriptScene() {
        engine::Log::SetEchoToStderr(false);
        auto& canvas = test::AddCanvas(world);
        AddButton(canvas.Owner(), "Button-A", 10);
        AddButton(canvas.Owner(), "Button-Left", 110);
        // The cover spans 0 to 100 in x and is added after the buttons. Button-A, from 10 to 90,
        // lies under it; Button-Left, from 110 to 190, lies clear of it.
        cover = &test::AddBox(canvas.Owner(), "Cover", 0, 0, 100, 100).AddComponent<engine::CanvasGroup>();
        test::AddColorBox(cover->Owner(), "Cover-Image", 0, 0, 100, 100, {0, 0, 0, 1});
        cover->alpha = 0;
        cover->interactable = false;
        // While hidden, the cover must let presses through to Button-A.
        cover->blocksRaycasts = false;
    }
    void AddButton(engine::SceneObject& parent, const std::string& name, float x) {
        auto& b = test::AddColorBox(parent, name, x, 40, 80, 20, {1, 1, 1, 1}).Owner().AddComponent<engine::Button>();
        // The listener runs long after this call has returned, so it keeps its own copy of the
        // name. It also holds this, so the scene must stay where it was built.
        listeners.push_back(
            b.AddListener([this, name] { clicks.push_back(name + "@" + std::to_string(engine::Time::FrameCount())); }));
    }
    // A failed assertion returns from Play only, and the calling test goes on.
    void Play(const std::string& text, int frames) {
        auto parsed = engine::ParseScript(text);
        ASSERT_TRUE(std::holds_alternative<engine::Script>(parsed)) << std::get<engine::ScriptError>(parsed).message;
        // Any earlier runner is destroyed first, so one scene can play several scripts in turn.
        runner.emplace(world, input, render, std::get<engine::Script>(parsed));
        for (int i = 0; i < frames && !world.QuitRequested(); ++i) Frame();
    }
    // Declared ahead of the runner that uses it, so the runner is destroyed first.
    engine::InputSystem input{world, *video, false};
    std::optional<engine::ScriptRunner> runner;
    engine::CanvasGroup* cover = nullptr;
    std::vector<std::string> clicks;
    std::vector<engine::ButtonListener> listeners;
};

TEST(ScriptRunner, WaitsLetTimeAndFramesPassBeforeTheNextCommand) {
    ScriptScene s;
    // Frame 1 runs at 1/60 s; "wait 0.5" from there ends in frame 31.
    s.Play("click Button-A\nwait 0.5\nclick Button-A\nwait-frames 3\nkey left\nwait 0\nclick Button-A\n", 60);
    // Three frames after frame 31 the left key presses Button-Left in frame 34. A wait of 0 takes
    // no frame, so the last click falls in 34 as well.
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"Button-A@1", "Button-A@31", "Button-Left@34", "Button-A@34"}));
    EXPECT_TRUE(s.runner->Finished());
    EXPECT_FALSE(s.world.QuitRequested()) << "the game goes on after the script";
}

TEST(ScriptRunner, ClicksObeyPanelsAndAreTraced) {
    ScriptScene s;
    fs::path trace = fs::path(CC_BINARY_DIR) / "script_runner_trace.jsonl";
    ASSERT_TRUE(engine::Trace::Open(trace.string()));
    // This frame passes without a script, which is why the click below is counted in frame 2.
    s.Frame();
    s.cover->alpha = 1;
    s.cover->blocksRaycasts = true;  // shown but paused: it swallows presses
    s.Play("click Button-A\ntap 150 50\ntap 5 5\nclick Button-Missing\n", 2);
    // Closed before reading, so that the whole trace is in the file.
    engine::Trace::Close();
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"Button-Left@2"}));
    std::vector<nlohmann::json> events;
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["ev"] == "click") events.push_back(j);
    }
    // Every click or tap leaves an event, even when it reaches no button. The tap at 5, 5 meets
    // only the cover, so its button is null; the missing button has no position to hit, so its hit
    // is null.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["button"], "Button-A");
    EXPECT_EQ(events[0]["hit"], "Cover-Image");
    EXPECT_EQ(events[0]["clicked"], false);
    EXPECT_EQ(events[1]["button"], "Button-Left");
    EXPECT_EQ(events[1]["clicked"], true);
    EXPECT_EQ(events[2]["button"], nullptr);
    EXPECT_EQ(events[2]["hit"], "Cover-Image");
    EXPECT_EQ(events[3]["hit"], nullptr);
    EXPECT_EQ(events[3]["line"], 4);
}

TEST(ScriptRunner, ScreenshotsShowTheirFrameAndQuitStopsTheScript) {
    ScriptScene s;
    fs::path shot = fs::path(CC_BINARY_DIR) / "script_runner_shot.png";
    // A picture left by an earlier run would make the check for the file pass wrongly.
    fs::remove(shot);
    s.Play("screenshot " + shot.string() + "\nclick Button-A\nquit\nclick Button-A\n", 10);
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"Button-A@2"})) << "the click after a screenshot runs next frame";
    EXPECT_TRUE(s.world.QuitRequested());
    EXPECT_EQ(s.world.QuitReason(), "script");
}

TEST(ScriptRunner, AWaitTooLongToEndWaitsForEver) {
    // The largest count after another wait: added to the frame count it must not wrap round
    // into a wait that has already passed.
    ScriptScene s;
    s.Play("wait-frames 1\nwait-frames 9223372036854775807\nclick Button-A\n", 5);
    // front() is reached only when the check fails, and then the list is not empty.
    EXPECT_TRUE(s.clicks.empty()) << "the click after the endless wait ran: " << s.clicks.front();
    EXPECT_FALSE(s.runner->Finished());
}

TEST(ScriptRunner, AScreenshotThatCannotBeWrittenStopsTheScriptWithItsLine) {
    ScriptScene s;
    // /dev/full can be opened but refuses every write for lack of space, so the failure appears
    // only while the picture is written.
    s.Play("wait-frames 1\nscreenshot /dev/full\nclick Button-A\n", 5);
    EXPECT_TRUE(s.clicks.empty()) << "nothing runs after the failed screenshot";
    EXPECT_TRUE(s.world.QuitRequested());
    EXPECT_EQ(s.world.QuitReason(), "script error");
    EXPECT_NE(s.runner->Failure().find("line 2: screenshot '/dev/full' could not be written"), std::string::npos)
        << s.runner->Failure();
}

TEST(ScriptRunner, HostLinesGoToTheInstalledHandler) {
    ScriptScene s;
    std::vector<std::string> errors;
    auto sub = engine::Log::Subscribe([&](const engine::LogMessage& m) {
        if (m.level == engine::LogLevel::Error) errors.push_back(m.text);
    });
    // No handler is installed yet, so the line is reported as an error with its number.
    s.Play("host ShowBanner\n", 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("line 1"), std::string::npos) << errors[0];

    std::vector<std::string> calls;
    // The handler belongs to the class, not to one runner, and it refers to a local list. It is
    // taken out again below, before that list goes away.
    engine::ScriptRunner::SetHostHandler([&](const std::string& method, const std::optional<std::string>& arg) {
        calls.push_back(method + "(" + arg.value_or("null") + ")");
    });
    s.Play("host ReceiveRewardFromAndroid Reward\nhost Close\n", 1);
    engine::ScriptRunner::SetHostHandler(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"ReceiveRewardFromAndroid(Reward)", "Close(null)"}));
}

TEST(InputRecorder, WritesThePlayersInputAsAScriptThatReplays) {
    fs::path file = fs::path(CC_BINARY_DIR) / "script_recorded.txt";
    {
        // The inner block ends the recorder before its file is read.
        ScriptScene s;
        engine::InputRecorder recorder(s.input, file.string());
        for (int i = 0; i < 3; ++i) s.Frame();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 150;
        e.button.y = 50;
        s.input.HandleEvent(e);
        // Only the type changes, so press and release share button and position and make one tap.
        e.type = SDL_MOUSEBUTTONUP;
        s.input.HandleEvent(e);
        for (int i = 0; i < 30; ++i) s.Frame();
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_LEFT;
        s.input.HandleEvent(key);
        EXPECT_EQ(s.clicks.size(), 2u) << "the player's own input reached the buttons";
    }
    std::string text = ReadFile(file);
    // Three frames of 1/60 s are 0.050 s and thirty are 0.500 s.
    EXPECT_NE(text.find("wait 0.050\ntap 150 50\nwait 0.500\nkey left\n"), std::string::npos) << text;

    ScriptScene replay;
    replay.Play(text, 60);
    // The replayed clicks are thirty frames apart, as the recorded events were.
    EXPECT_EQ(replay.clicks, (std::vector<std::string>{"Button-Left@3", "Button-Left@33"}));
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
    // The first path fails on opening. The second opens and fails on writing, so the constructor
    // has to write something before it can accept the file.
    for (const char* path : {"/nonexistent-folder/recorded.txt", "/dev/full"}) {
        ScriptScene s;
        try {
            engine::InputRecorder recorder(s.input, path);
            ADD_FAILURE() << path << " was taken as a recording";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

}  // namespace
