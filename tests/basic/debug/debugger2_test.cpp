// The debug console on a headless output with the GUI pass: capture and counting, the frame
// rate, the window's two sizes and dragging, the tabs and their buttons, and what is drawn
// (checked by regions and colours of the frame, not by golden images).
#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basic/debug/debugger2.h"
#include "basic/module.h"
#include "engine/gui/headless_gui.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/reflect/module.h"
#include "engine/render/quality.h"
#include "engine/time/time.h"

namespace {

using QORVA::Basic::Debugger2;

// A component with a field of each kind the inspector edits, and one it only shows.
class Dial : public engine::Component {
public:
    int clicks = 3;
    bool lit = false;
    float level = 0.5f;
    engine::Ref<engine::SceneObject> target;
    unsigned long long big = ~0ull;  // beyond what the editor holds

    static void Describe(engine::ClassBuilder<Dial>& c) {
        c.Base<engine::Component>();
        c.Factory<engine::Component>([] { return std::make_unique<Dial>(); });
        c.Field("clicks", &Dial::clicks);
        c.Field("lit", &Dial::lit);
        c.Field("level", &Dial::level);
        c.Field("target", &Dial::target);
        c.Field("big", &Dial::big);
    }
};
using QORVA::Basic::DebugType;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr engine::Color kRed{1, 0, 0, 1};

struct Box {
    int x0, y0, x1, y1;
};

class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QORVA::Basic::RegisterModule();
        engine::Module::Define("debugger-test").Add<Dial>("test.Dial");
        engine::Log::SetEnabled(true);
        engine::Log::SetEchoToStderr(false);
        engine::Time::Reset();
        engine::Quality::Reset();
        out = std::make_unique<gui_test::HeadlessGui>(720, 480, 0.125);  // eight frames a second, exactly
        world = out->world.get();
        gui = out->gui.get();
        video = out->video.get();
        render = out->render.get();
    }
    void TearDown() override {
        out.reset();
        engine::Quality::Reset();
        engine::Log::SetEchoToStderr(true);
    }

    Debugger2& AddDebugger(bool allow = true) {
        auto& object = world->CreateObject("Debugger");
        auto& d = object.AddComponent<Debugger2>();
        d.AllowDebugging = allow;
        return d;
    }
    void Frame(int n = 1) { out->Frame(n); }
    // A press and release at a pixel, one frame each, after a frame of hovering; then a frame
    // that draws what the click did.
    void Click(float x, float y) {
        gui->SetPointer({x, y}, false);
        Frame();
        gui->SetPointer({x, y}, true);
        Frame();
        gui->SetPointer({x, y}, false);
        Frame();
        gui->SetPointer({-1, -1}, false);
        Frame();
    }
    // Press at `from`, move to `to` while held, release there; a frame draws the result.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        gui->SetPointer(from, false);
        Frame();
        gui->SetPointer(from, true);
        Frame();
        gui->SetPointer(to, true);
        Frame();
        gui->SetPointer(to, false);
        Frame(2);
    }
    // Pixels of the frame inside `box` that pass `test`.
    int Count(Box box, const std::function<bool(engine::Rgba8)>& test) const {
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                if (test(video->PixelAt(x, y))) ++n;
        return n;
    }
    static bool Drawn(engine::Rgba8 p) { return gui_test::HeadlessGui::Drawn(p); }
    static bool Reddish(engine::Rgba8 p) { return p.r > 180 && p.g < 90 && p.b < 90; }
    static bool Yellowish(engine::Rgba8 p) { return p.r > 180 && p.g > 160 && p.b < 90; }
    static bool Whitish(engine::Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
    static bool Grayish(engine::Rgba8 p) { return p.r > 90 && std::abs(p.r - p.b) < 24 && std::abs(p.r - p.g) < 24; }
    void Shot(const std::string& name) {
        std::filesystem::create_directories(CC_BINARY_DIR "/debugger2");
        render->RequestScreenshot(CC_BINARY_DIR "/debugger2/" + name + ".png");
        Frame();
    }

    // Centres of the expanded window's top row: the frame-rate button, then the six tabs.
    float TopRowCentre(const Debugger2& d, int button) const {
        std::vector<std::string> labels = {"FPS:" + std::to_string(d.Fps()),
                                           "Console",
                                           "Memory",
                                           "System",
                                           "Screen",
                                           "Quality",
                                           "Environment",
                                           "Inspector"};
        float x = d.WindowRect().x + 6.0f;
        for (int i = 0;; ++i) {
            float w = ImGui::CalcTextSize(labels[size_t(i)].c_str()).x + 8.0f;
            if (i == button) return x + w / 2.0f;
            x += w + 4.0f;
        }
    }
    // The console tab's row of "Clear" and the four filter toggles (a box 20 wide, then the label).
    static constexpr float kFilterRowY = 25 + 30 + 4 + 10;
    void ClickErrorFilter(const Debugger2& d) {
        float x = 6 + ImGui::CalcTextSize("Clear").x + 8 + 4;
        for (std::string label :
             {"Info [" + std::to_string(d.Counts().info) + "]", "Warning [" + std::to_string(d.Counts().warning) + "]"})
            x += 20 + 4 + ImGui::CalcTextSize(label.c_str()).x + 4;
        Click(x + 10, kFilterRowY);
    }
    void Expand(const Debugger2& d) { Click(d.WindowRect().x + 46.0f, d.WindowRect().y + 40.0f); }
    void OpenTab(Debugger2& d, DebugType tab) { Click(TopRowCentre(d, int(tab) + 1), d.WindowRect().y + 40.0f); }

    std::unique_ptr<gui_test::HeadlessGui> out;
    engine::World* world = nullptr;
    engine::GuiPass* gui = nullptr;
    engine::VideoOutput* video = nullptr;
    engine::RenderSystem* render = nullptr;
};

TEST_F(DebuggerTest, LogTypesAreMappedCountedAndColourTheFrameRate) {
    Debugger2& d = AddDebugger();
    Frame();
    struct Case {
        engine::LogLevel level;
        const char* type;
        Debugger2::LogCounts counts;
        engine::Color colour;
    };
    const Case cases[] = {
        {engine::LogLevel::Info, "Info", {1, 0, 0, 0}, kWhite},
        {engine::LogLevel::Assert, "Fatal", {1, 0, 0, 1}, kWhite},  // assertions leave the colour alone
        {engine::LogLevel::Warning, "Warning", {1, 1, 0, 1}, kYellow},
        {engine::LogLevel::Exception, "Error", {1, 1, 1, 1}, kRed},
        {engine::LogLevel::Warning, "Warning", {1, 2, 1, 1}, kRed},  // red wins over later warnings
        {engine::LogLevel::Error, "Error", {1, 2, 2, 1}, kRed},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        engine::Log::Write(c.level, "message " + std::to_string(i));
        ASSERT_EQ(d.Logs().size(), i + 1);
        const QORVA::Basic::LogData& entry = d.Logs().back();
        EXPECT_EQ(entry.type, c.type) << i;
        EXPECT_EQ(entry.message, "message " + std::to_string(i));
        EXPECT_EQ(entry.time.size(), 8u) << entry.time;  // HH:mm:ss
        EXPECT_EQ(entry.time[2], ':');
        EXPECT_EQ(entry.time[5], ':');
        EXPECT_TRUE(d.Counts() == c.counts) << i;
        EXPECT_EQ(d.FpsColor(), c.colour) << i;
    }
    // Warnings and errors carry the engine's stack trace into the entry.
    engine::Log::Error("with trace");
    EXPECT_FALSE(d.Logs().back().stackTrace.empty());
}

TEST_F(DebuggerTest, FrameRateIsMeasuredOnceASecondFromStartUp) {
    Debugger2& d = AddDebugger();
    Frame(7);
    EXPECT_EQ(d.Fps(), 0) << "no measurement before a second has passed";
    Frame();  // t = 1.0
    EXPECT_EQ(d.Fps(), 8);
    Frame(8);
    EXPECT_EQ(d.Fps(), 8);

    // A console made after a slow start-up measures its first second from time 0: a low rate once.
    world->Destroy(d.Owner());
    Frame(24);  // t = 5.0
    Debugger2& late = AddDebugger();
    Frame();  // its first frame: one frame over 5.125 s
    EXPECT_EQ(late.Fps(), 0);
    Frame(8);
    EXPECT_EQ(late.Fps(), 8);
}

TEST_F(DebuggerTest, SwitchedOffCapturesCountsAndDrawsNothingButStillSurvivesSceneLoads) {
    Debugger2& d = AddDebugger(false);
    Frame(10);
    engine::Log::Warning("unseen");
    engine::Log::Error("unseen");
    Frame();
    EXPECT_TRUE(d.Logs().empty());
    EXPECT_EQ(d.Fps(), 0);
    EXPECT_EQ(d.FpsColor(), kWhite);
    EXPECT_EQ(Count({0, 0, 720, 480}, Drawn), 0) << "nothing drawn";
    EXPECT_TRUE(d.Owner().SurvivesSceneLoads());

    // Switched off later, a console that captured stops drawing and counting.
    Debugger2& on = AddDebugger();
    Frame();
    EXPECT_TRUE(on.Owner().SurvivesSceneLoads());
    EXPECT_GT(Count({0, 0, 100, 60}, Drawn), 0);
    on.AllowDebugging = false;
    Frame(16);
    EXPECT_EQ(on.Fps(), 0);
    EXPECT_EQ(Count({0, 0, 720, 480}, Drawn), 0);
}

TEST_F(DebuggerTest, CollapsedWindowExpandsAndCollapsesThroughTheFrameRateButton) {
    Debugger2& d = AddDebugger();
    Frame(9);
    Shot("collapsed");
    const Box collapsed{0, 0, 100, 60}, beyond{0, 0, 720, 480};
    const int drawn = Count(collapsed, Drawn);
    EXPECT_GT(drawn, 100 * 60 * 9 / 10) << "the collapsed window covers its 100 x 60 rectangle";
    EXPECT_EQ(Count(beyond, Drawn), drawn) << "and nothing outside it";
    EXPECT_GT(Count({6, 25, 86, 55}, Whitish), 10) << "the frame-rate text, in white";

    Expand(d);
    EXPECT_TRUE(d.Expanded());
    EXPECT_TRUE(d.WindowRect() == (engine::Rect{0, 0, 600, 360}));
    Shot("expanded");
    EXPECT_GT(Count({0, 0, 600, 360}, Drawn), 600 * 360 * 9 / 10);
    EXPECT_EQ(Count({600, 0, 720, 480}, Drawn), 0);
    EXPECT_EQ(Count({0, 360, 600, 480}, Drawn), 0);

    Click(TopRowCentre(d, 0), 40.0f);
    EXPECT_FALSE(d.Expanded());
    EXPECT_TRUE(d.WindowRect() == (engine::Rect{0, 0, 100, 60}));
    EXPECT_EQ(Count({100, 0, 720, 480}, Drawn), 0);
}

TEST_F(DebuggerTest, DraggingTheTitleStripMovesTheWindowOnly) {
    Debugger2& d = AddDebugger();
    Frame();
    Drag({50, 8}, {250, 108});
    EXPECT_TRUE(d.WindowRect() == (engine::Rect{200, 100, 100, 60}))
        << d.WindowRect().x << "," << d.WindowRect().y << " " << d.WindowRect().width << "x" << d.WindowRect().height;
    EXPECT_GT(Count({200, 100, 300, 160}, Drawn), 100 * 60 * 9 / 10);
    EXPECT_EQ(Count({0, 0, 100, 60}, Drawn), 0);

    // A press in the window body below the strip does not drag.
    Drag({210, 150}, {400, 300});
    EXPECT_EQ(d.WindowRect().x, 200);
    EXPECT_EQ(d.WindowRect().y, 100);

    // Expanding keeps the dragged position.
    Expand(d);
    EXPECT_TRUE(d.WindowRect() == (engine::Rect{200, 100, 600, 360}));
}

TEST_F(DebuggerTest, ConsoleTabAfterAWarningAndAnErrorShowsTheirColours) {
    Debugger2& d = AddDebugger();
    Frame();
    Expand(d);
    const Box fpsButton{6, 25, 50, 55}, list{6, 80, 594, 245};
    EXPECT_EQ(Count(list, Reddish), 0);
    EXPECT_EQ(Count(list, Yellowish), 0);

    engine::Log::Info("all is well");
    engine::Log::Warning("a warning line");
    Frame();
    Shot("console-warning");
    EXPECT_GT(Count(list, Yellowish), 20) << "the warning row is yellow";
    EXPECT_EQ(Count(list, Reddish), 0);
    EXPECT_GT(Count(fpsButton, Yellowish), 10) << "the frame-rate text turned yellow";

    engine::Log::Error("an error line");
    Frame();
    Shot("console-error");
    EXPECT_GT(Count(list, Reddish), 20) << "the error row is red";
    EXPECT_GT(Count(list, Yellowish), 20);
    EXPECT_GT(Count(fpsButton, Reddish), 10) << "red wins";
    EXPECT_EQ(Count(fpsButton, Yellowish), 0);

    // Hiding errors removes the red row; the warning stays.
    ClickErrorFilter(d);
    EXPECT_EQ(Count(list, Reddish), 0) << "the error filter is off";
    EXPECT_GT(Count(list, Yellowish), 20);
    ClickErrorFilter(d);
    EXPECT_GT(Count(list, Reddish), 20) << "and on again";

    // "Clear" empties the list, the counters and the selection, and the frame rate turns white.
    Click(6 + 10, kFilterRowY);
    EXPECT_TRUE(d.Logs().empty());
    EXPECT_TRUE(d.Counts() == Debugger2::LogCounts{});
    EXPECT_EQ(d.FpsColor(), kWhite);
    EXPECT_EQ(Count(list, Reddish) + Count(list, Yellowish), 0);
    EXPECT_EQ(Count(fpsButton, Reddish) + Count(fpsButton, Yellowish), 0);
}

TEST_F(DebuggerTest, SelectedEntryKeepsItsDetailsWhenItsTypeIsHidden) {
    Debugger2& d = AddDebugger();
    Frame();
    Expand(d);
    engine::Log::Warning("first");
    engine::Log::Error("second, with details");
    Frame();
    const Box detail{6, 250, 594, 350};
    EXPECT_EQ(Count(detail, Whitish), 0) << "nothing selected";

    const float rowsTop = 25 + 30 + 4 + 20 + 4 + 5;  // the list's first row
    const float rowStep = 20 + 4;
    Click(6 + 6 + 10, rowsTop + rowStep + 10);  // the second row's toggle
    EXPECT_EQ(d.CurrentLogIndex(), 1);
    EXPECT_GT(Count(detail, Whitish), 20) << "the details are shown";
    Click(6 + 6 + 10, rowsTop + rowStep + 10);  // turning the selected one's toggle off changes nothing
    EXPECT_EQ(d.CurrentLogIndex(), 1);

    ClickErrorFilter(d);
    EXPECT_EQ(Count({6, 80, 594, 245}, Reddish), 0) << "the error row is hidden";
    EXPECT_EQ(d.CurrentLogIndex(), 1);
    EXPECT_GT(Count(detail, Whitish), 20) << "its details stay";

    Click(6 + 6 + 10, rowsTop + 10);  // the warning row is now the first
    EXPECT_EQ(d.CurrentLogIndex(), 0);
}

TEST_F(DebuggerTest, LogListKeepsTheNewestLinesAndCountsTheDropped) {
    Debugger2& d = AddDebugger();
    Frame();
    Expand(d);
    engine::Log::Warning("first");
    engine::Log::Error("second");
    Frame();
    const float rowsTop = 25 + 30 + 4 + 20 + 4 + 5;
    Click(6 + 6 + 10, rowsTop + 24 + 10);  // select "second"
    ASSERT_EQ(d.CurrentLogIndex(), 1);
    const Box droppedNote{350, 62, 594, 77};  // right of the filter toggles
    EXPECT_EQ(Count(droppedNote, Grayish), 0) << "nothing dropped yet, no note";

    for (size_t i = 2; i <= Debugger2::kMaxLogs; ++i) engine::Log::Info("line " + std::to_string(i));
    Frame();
    ASSERT_EQ(d.Logs().size(), Debugger2::kMaxLogs);
    EXPECT_EQ(d.DroppedLogs(), 1u);
    EXPECT_EQ(d.Logs().front().message, "second");
    EXPECT_EQ(d.Logs().back().message, "line " + std::to_string(Debugger2::kMaxLogs));
    ASSERT_EQ(d.CurrentLogIndex(), 0) << "the selection follows its entry";
    EXPECT_EQ(d.Counts().info, int(Debugger2::kMaxLogs) - 1) << "the counters count every line captured";
    Shot("console-dropped");
    EXPECT_GT(Count(droppedNote, Grayish), 20) << "the number dropped is shown";

    engine::Log::Info("one more");
    EXPECT_EQ(d.DroppedLogs(), 2u);
    EXPECT_EQ(d.CurrentLogIndex(), -1) << "the selected entry itself was dropped";
    EXPECT_EQ(d.Logs().size(), Debugger2::kMaxLogs);

    Click(6 + 10, kFilterRowY);  // "Clear"
    EXPECT_EQ(d.DroppedLogs(), 0u);
    EXPECT_EQ(Count(droppedNote, Grayish), 0);
}

TEST_F(DebuggerTest, TabsSwitchAndTheirButtonsAct) {
    engine::Application::SetInfo({"Test Product", "1.2.3", "Test Company"});
    Debugger2& d = AddDebugger();
    Frame();
    Expand(d);
    for (DebugType tab : {DebugType::Memory, DebugType::System, DebugType::Screen, DebugType::Environment,
                          DebugType::Console, DebugType::Quality}) {
        OpenTab(d, tab);
        EXPECT_EQ(d.CurrentTab(), tab) << int(tab);
        if (tab == DebugType::System) Shot("system");
    }
    Shot("quality");

    // Quality: the lower and raise buttons step the level and stop at the ends.
    const float lowerY = 25 + 30 + 4 + 14 + 4 + 28 + 4 + 10, raiseY = lowerY + 24;
    ASSERT_EQ(engine::Quality::Level(), 2);
    Click(30, raiseY);
    EXPECT_EQ(engine::Quality::Level(), 2) << "already the highest";
    Click(30, lowerY);
    EXPECT_EQ(engine::Quality::Level(), 1);
    Click(30, lowerY);
    Click(30, lowerY);
    EXPECT_EQ(engine::Quality::Level(), 0);
    Click(30, raiseY);
    EXPECT_EQ(engine::Quality::Level(), 1);

    // Environment: the quit button asks the world to end the run.
    OpenTab(d, DebugType::Environment);
    EXPECT_FALSE(world->QuitRequested());
    Click(30, 25 + 30 + 4 + 14 + 4 + (4 * 18 + 10) + 4 + 10);
    EXPECT_TRUE(world->QuitRequested());
    engine::Application::SetInfo({});
}

TEST_F(DebuggerTest, InspectorSelectsAnObjectAndEditsItsFieldsByTheirDescriptions) {
    Debugger2& d = AddDebugger();
    engine::SceneObject& crate = world->CreateObject("Crate");
    engine::SceneObject& lid = world->CreateObject("Lid", &crate.GetTransform());
    Dial& dial = lid.AddComponent<Dial>();
    dial.target = &crate;
    Frame();
    Expand(d);
    OpenTab(d, DebugType::Inspector);
    ASSERT_EQ(d.CurrentTab(), DebugType::Inspector);
    EXPECT_EQ(d.Inspected(), nullptr);

    // Rows 18 apart from y 71: Debugger, Crate (folded; its arrow on the left), then Lid.
    Click(20, 89);
    EXPECT_EQ(d.Inspected(), nullptr) << "the arrow unfolds without selecting";
    Click(80, 107);
    ASSERT_EQ(d.Inspected(), &lid);
    Shot("inspector");

    // Fields below the path, the active and the component's enabled toggles, 24 apart.
    Click(366, 163);  // "+" of clicks
    EXPECT_EQ(dial.clicks, 4);
    Click(366, 163);
    EXPECT_EQ(dial.clicks, 5);
    Click(236, 187);  // lit
    EXPECT_TRUE(dial.lit);
    Click(341, 211);  // "-" of level
    EXPECT_FLOAT_EQ(dial.level, -0.5f);
    Click(236, 235);  // the reference is shown, not edited
    EXPECT_EQ(dial.target.Get(), &crate);
    Click(366, 255);  // where a "+" of big would be: it is shown only
    EXPECT_EQ(dial.big, ~0ull);
    Click(236, 140);  // enabled
    EXPECT_FALSE(dial.Enabled());
    Shot("inspector-edited");

    world->Destroy(lid);
    Frame(2);
    EXPECT_EQ(d.Inspected(), nullptr) << "a destroyed object leaves nothing selected";
}

TEST_F(DebuggerTest, ScreenTabFullScreenButtonInvertsFullScreenAtTheSameSize) {
    Debugger2& d = AddDebugger();
    Frame();
    Expand(d);
    OpenTab(d, DebugType::Screen);
    bool before = engine::Screen::FullScreen();
    Click(30, 25 + 30 + 4 + 14 + 4 + (2 * 18 + 10) + 4 + 10);
    EXPECT_NE(engine::Screen::FullScreen(), before);
    EXPECT_EQ(engine::Screen::Width(), 720);
    EXPECT_EQ(engine::Screen::Height(), 480);
}

}  // namespace
