// The GUI pass on a headless output: drawers in order and their removal mid-frame, a drawer that
// throws with a window open, an off-screen target resized between frames, the font's
// characters in the GUI's atlas, and scripted taps.
#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/gui/headless_gui.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"

namespace {

// Each test gets a 320 x 200 output stepped at 1/60 s a frame, and every log message that is not
// Info is kept in errors, so a test can demand both that a fault is reported and that nothing else
// went wrong.
class GuiPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        sub = engine::Log::Subscribe([this](const engine::LogMessage& m) {
            if (m.level != engine::LogLevel::Info) errors.push_back(m.text);
        });
        out = std::make_unique<gui_test::HeadlessGui>(320, 200, 1.0 / 60.0);
    }
    void TearDown() override {
        // The output goes while the subscription still stands, so a message logged during its
        // teardown still finds errors alive. The subscription captures this and is dropped before
        // the fixture itself goes.
        out.reset();
        sub.Reset();
        engine::Log::SetEchoToStderr(true);
    }
    void Frame() { out->Frame(); }
    bool DrawnAt(int x, int y) const { return out->DrawnAt(x, y); }
    // A filled 40 x 40 window at (x, y).
    static void Panel(const char* name, float x, float y) {
        // Position and size apply to the next Begin, so they have to come first. NoSavedSettings
        // keeps a remembered layout from moving the window away from the pixels the tests sample.
        ImGui::SetNextWindowPos(ImVec2(x, y));
        ImGui::SetNextWindowSize(ImVec2(40, 40));
        ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
        ImGui::End();
    }

    std::vector<std::string> errors;
    engine::LogSubscription sub;
    std::unique_ptr<gui_test::HeadlessGui> out;
};

TEST_F(GuiPassTest, DrawersRunInOrderAndRemovedOnesStopAtOnce) {
    std::vector<std::string> order;
    // Declared before first because that drawer's lambda captures it by reference; it is still
    // empty when the lambda is created and is filled in below.
    engine::GuiDrawer second;
    engine::GuiDrawer first = engine::GuiPass::AddDrawer([&] {
        order.push_back("first");
        Panel("a", 10, 10);
        // Frame one leaves two entries in order; in frame two this drawer's own push makes three,
        // so second is removed while the pass is in the middle of that frame.
        if (order.size() > 2) second.Reset();  // from the second frame on, first removes second
    });
    second = engine::GuiPass::AddDrawer([&] {
        order.push_back("second");
        Panel("b", 100, 10);
    });
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // Panel a covers 10 to 50 on both axes and panel b 100 to 140 across, so each sampled pixel
    // lies ten pixels inside its own panel and outside the other.
    EXPECT_TRUE(DrawnAt(20, 20));
    EXPECT_TRUE(DrawnAt(110, 20));
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first"})) << "removed mid-frame: not called";
    EXPECT_FALSE(DrawnAt(110, 20));
    first.Reset();
    Frame();
    EXPECT_FALSE(DrawnAt(20, 20)) << "no drawer: nothing drawn";
}

TEST_F(GuiPassTest, ADrawerThatThrowsIsLoggedAndTheFrameGoesOn) {
    bool fail = true;
    engine::GuiDrawer broken = engine::GuiPass::AddDrawer([&] {
        ImGui::Begin("half-open");
        // The throw skips End, which leaves a window open on ImGui's stack. The pass has to cope
        // with that before the next drawer runs, or the healthy panel would end up nested in a
        // broken state.
        if (fail) throw std::runtime_error("widget broke");
        ImGui::End();
    });
    engine::GuiDrawer healthy = engine::GuiPass::AddDrawer([] { Panel("ok", 200, 100); });
    Frame();
    Frame();
    // One message for each of the two failing frames. A further complaint about the window left
    // open would raise the count and fail here.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("widget broke"), std::string::npos) << errors[0];
    EXPECT_TRUE(DrawnAt(210, 110)) << "the next drawer still draws";
    // The lambda sees the flag by reference, so the same drawer now reaches its End, and the count
    // must stay at two.
    fail = false;
    Frame();
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(GuiPassTest, FollowsTheOffScreenTargetWhenItIsResized) {
    // At (500, 300) the panel lies wholly outside 320 x 200 and becomes visible only once the
    // target has grown to 640 x 400.
    engine::GuiDrawer drawer = engine::GuiPass::AddDrawer([] { Panel("corner", 500, 300); });
    Frame();
    engine::Screen::SetResolution(640, 400, false);  // the off-screen target gets a new renderer
    Frame();
    EXPECT_EQ(out->video->Width(), 640);
    EXPECT_TRUE(DrawnAt(510, 310));
    engine::Screen::SetResolution(320, 200, false);
    Frame();
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GuiPassTest, EveryCharacterOfTheShippedFontIsDrawnWithoutBeingAskedFor) {
    // Log lines the console shows are not known ahead: "获取" is in the game's font (a log text of
    // the framework) but was never asked for with RequestGlyphs.
    engine::GuiDrawer drawer = engine::GuiPass::AddDrawer([] {
        ImGui::Begin("log");
        ImGui::TextUnformatted("获取 ok");
        ImGui::End();
    });
    Frame();
    // The atlas is looked at after a frame that drew the text. The lookup without fallback returns
    // null for a character that is absent, where the ordinary one would hand back a substitute
    // glyph and hide the gap.
    ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    for (ImWchar c : {ImWchar(u'获'), ImWchar(u'取'), ImWchar(u'o')})
        EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << "U+" << std::hex << int(c) << " is not in the atlas";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The expected values fit the largest of one, the shorter side over 720 and the density over 160.
// For 2340 x 1080 at 480 that is 1.5 by size and 3.0 by density, so 3.0; for 800 x 600 at 96 both
// are below one, so 1.0.
TEST(GuiScale, GrowsWithTheShorterSideAndTheDensityNeverBelowOne) {
    struct Case {
        int w, h;
        float dpi, scale;
    } cases[] = {
        {800, 600, 96, 1.0f},    {320, 200, 96, 1.0f},   {1920, 1080, 96, 1.5f},
        {1080, 1920, 96, 1.5f},  {2400, 1080, 96, 1.5f}, {1280, 720, 320, 2.0f},  // a dense phone screen
        {2340, 1080, 480, 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(engine::GuiPass::ScaleFor(c.w, c.h, c.dpi), c.scale) << c.w << "x" << c.h << " at " << c.dpi;
}

TEST_F(GuiPassTest, OnABigScreenTheGuiIsDrawnScaledAndThePointerMappedIntoIt) {
    // The fixture's small output is released before the large one is built, so two GUI passes do
    // not exist side by side.
    out.reset();
    out = std::make_unique<gui_test::HeadlessGui>(1920, 1080, 1.0 / 60.0);  // 1.5 pixels a unit
    bool pressed = false;
    engine::GuiDrawer drawer = engine::GuiPass::AddDrawer([&] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(100, 60));
        ImGui::Begin("scaled", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
        // A fixed place for the button, independent of window padding: units 110 to 190 by 110 to
        // 150, which are pixels 165 to 285 by 165 to 225.
        ImGui::SetCursorScreenPos(ImVec2(110, 110));
        if (ImGui::Button("press", ImVec2(80, 40))) pressed = true;
        ImGui::End();
    });
    Frame();
    EXPECT_TRUE(DrawnAt(290, 230)) << "unit (193, 153) is inside the window, at pixel 1.5 times that";
    EXPECT_FALSE(DrawnAt(320, 260)) << "pixel (320, 260), unit (213, 173), is outside it";
    // A press at pixel (225, 195) is unit (150, 130): on the button.
    out->gui->SetPointer({225.0f, 195.0f}, true);
    Frame();
    // An ImGui button reports a click on release over it, so the press and the release each need a
    // frame of their own.
    out->gui->SetPointer({225.0f, 195.0f}, false);
    Frame();
    EXPECT_TRUE(pressed);

    // A scripted tap is mapped the same way.
    pressed = false;
    EXPECT_FALSE(out->gui->Tap({320, 260})) << "outside the window";
    ASSERT_TRUE(out->gui->Tap({225, 195}));
    while (out->gui->TapPending()) Frame();
    EXPECT_TRUE(pressed);
}

TEST_F(GuiPassTest, ATapOnAGuiWindowPressesWhatLiesThereOverTheNextFrames) {
    int pressed = 0;
    engine::GuiDrawer drawer = engine::GuiPass::AddDrawer([&] {
        ImGui::SetNextWindowPos(ImVec2(100, 50));
        ImGui::SetNextWindowSize(ImVec2(120, 80));
        ImGui::Begin("taps", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
        if (ImGui::Button("press me", ImVec2(100, 40))) ++pressed;
        ImGui::End();
    });
    engine::GuiPass& gui = *out->gui;
    EXPECT_FALSE(gui.Tap({150, 70})) << "nothing was drawn yet";
    Frame();
    EXPECT_FALSE(gui.Tap({20, 20})) << "outside every window: left to the event system";
    EXPECT_FALSE(gui.TapPending());

    ASSERT_TRUE(gui.Tap({150, 70}));
    // Both taps are accepted at once but must play one after the other; if they were merged, the
    // button would count a single press.
    ASSERT_TRUE(gui.Tap({150, 70}));  // a second tap waits for the first
    int frames = 0;
    // The bound of 100 keeps a tap that never finishes from hanging the test; the expectations
    // below would then fail instead.
    while (gui.TapPending() && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(pressed, 2) << "each tap presses the button once";
    // Two taps of four frames each make eight, so the second starts without an idle frame between
    // them.
    EXPECT_EQ(frames, 8) << "hover, press, release and lift, a frame each";
    Frame();
    EXPECT_FALSE(gui.PointerOverGui()) << "the finger is lifted";

    ASSERT_TRUE(gui.Tap({210, 120}));  // in the window, beside the button
    while (gui.TapPending()) Frame();
    EXPECT_EQ(pressed, 2);
}

}  // namespace
