// The HUD answers the player: the speech bubble, the judged girl's tick or cross, the cabinet
// strip, the capture button's state, the urgent clock and the refill's "+3".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "basic/core/msg.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

TEST_F(ScreensTest, TheSpeechBubbleShowsOnlyFromTheFirstLineOn) {
    engine::SceneObject& bubble = Hud("Window-Dialog");
    bool lineArrived = false;
    // The test listens on the same message as the HUD, so it learns of the first line without
    // knowing the random moment it comes.
    QORVA::Basic::MsgAct1<std::string_view> lines(GLOABAL_BUSINESS::MESSAGE_DIALOG,
                                                  [&](std::string_view) { lineArrived = true; });
    Bus().AddMsg(&lines);
    // The first line comes 9 to 12 s into play; until then there is nothing to show.
    for (int frame = 0; frame < 130; ++frame) {
        RunFrames();
        // The equality checks both directions: hidden in every frame before the line, shown by the
        // end of the frame that brings it. A frame is 0.1 s here, so 130 frames cover 13 s, past
        // the latest start of 12 s.
        ASSERT_EQ(bubble.ActiveSelf(), lineArrived) << "at " << frame * 0.1 << " s of play";
    }
    // Without this the loop would also pass if no line came, with the bubble hidden throughout.
    EXPECT_TRUE(lineArrived) << "no line in 13 s of play";
    EXPECT_FALSE(TextOf(GLOABAL_BUSINESS::PANEL_LEVEL, "Window-Dialog/Text-Dialog").empty());
}

TEST_F(ScreensTest, AnEmptyLineOrANewLevelTakesTheBubbleAway) {
    engine::SceneObject& bubble = Hud("Window-Dialog");
    Bus().DispatchMsg1<std::string_view>(GLOABAL_BUSINESS::MESSAGE_DIALOG, "你好呀");
    EXPECT_TRUE(bubble.ActiveSelf());
    // No frame has run since the dispatch, so the bubble opens and types its first character
    // inside the call. That character is three bytes in UTF-8, so the typing has to step by whole
    // characters, not bytes.
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_LEVEL, "Window-Dialog/Text-Dialog"), "你")
        << "typed from the first character";
    Bus().DispatchMsg1<std::string_view>(GLOABAL_BUSINESS::MESSAGE_DIALOG, "");
    EXPECT_FALSE(bubble.ActiveSelf()) << "an empty line holds nothing";

    Bus().DispatchMsg1<std::string_view>(GLOABAL_BUSINESS::MESSAGE_DIALOG, "你好呀");
    // A few frames let the typing get under way, so the restart has to clear a line in progress as
    // well as hide the bubble.
    RunFrames(3);
    Levels().RestartGame();
    EXPECT_FALSE(bubble.ActiveSelf()) << "the last level's line stayed on the new level's HUD";
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_LEVEL, "Window-Dialog/Text-Dialog"), "");
}

// One verdict: `wanted` picks the girl handed to the level, `shown` and `hidden` name the HUD
// objects that must be on and off for it.
struct JudgementCase {
    const char* what;
    bool wanted;
    const char* shown;
    const char* hidden;
};

TEST_F(ScreensTest, AJudgedGirlGetsHerOwnAnswerOverTheCabinet) {
    const JudgementCase cases[] = {{"right girl", true, "Judgement-Right", "Judgement-Wrong"},
                                   {"wrong girl", false, "Judgement-Wrong", "Judgement-Right"}};
    RunFrames(10);  // the camera has glided to the current cabinet
    for (const JudgementCase& c : cases) {
        SCOPED_TRACE(c.what);
        // She went in at the current cabinet (where the camera looks); the player stays.
        Girl* girl = GirlOf(c.wanted);
        girl->GetTransform().SetPosition(CurrentBox().GetTransform().Position());
        CurLevel().CheckGirl(girl);
        EXPECT_TRUE(Hud(c.shown).ActiveSelf());
        EXPECT_FALSE(Hud(c.hidden).ActiveSelf());
        // Placed over her cabinet: where the camera shows it, a little above its middle.
        auto* rect = Hud(c.shown).GetComponent<engine::RectTransform>();
        const engine::Vec3 box = CurrentBox().GetTransform().Position();
        const engine::Camera& camera = *CurLevel()._camera.Get();
        const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
        const engine::Vec2 at = camera.WorldToScreenPoint(box, int(w), int(h));
        // Anchors are fractions of the screen, so the pixel position is divided by its size.
        // Screen y grows downward and anchor y upward, hence the 1 - y/h below: a cabinet 0.6 of
        // the way down sits at anchor 0.4.
        EXPECT_NEAR(rect->anchorMin.x, at.x / w, 0.01f);
        EXPECT_GT(rect->anchorMin.y, 1.0f - at.y / h) << "above the cabinet's middle";
        // Twelve frames are 1.2 s, enough for the animation to end. The second case relies on this
        // too, as it starts with the first answer gone.
        RunFrames(12);
        EXPECT_FALSE(Hud(c.shown).ActiveSelf()) << "the answer stays after its animation";
        EXPECT_EQ(Hud(c.shown).GetComponent<engine::CanvasGroup>()->alpha, 0.0f) << "it fades out";
    }
}

TEST_F(ScreensTest, TheAnswerShowsAtTheCabinetSheWentIntoAfterThePlayerMovedOn) {
    RunFrames(10);
    const auto& boxes = CurLevel().Boxes();
    ASSERT_GE(boxes.size(), 2u);
    // She was caught at the cabinet farthest from where the player now stands.
    const size_t current = size_t(CurLevel().IndexOfBoxCur());
    // The end of the row on the other side from the player: of three cabinets, standing at 0 picks
    // 2, and standing at 1 or 2 picks 0. With at least two cabinets this is never the current one.
    const size_t hers = current < boxes.size() / 2 ? boxes.size() - 1 : 0;
    Girl* girl = GirlOf(true);
    girl->GetTransform().SetPosition(boxes[hers]->GetTransform().Position());
    CurLevel().CheckGirl(girl);
    const float w = float(engine::Screen::Width()), h = float(engine::Screen::Height());
    const engine::Camera& camera = *CurLevel()._camera.Get();
    const float hersOnScreen = camera.WorldToScreenPoint(boxes[hers]->GetTransform().Position(), int(w), int(h)).x / w;
    auto* rect = Hud("Judgement-Right").GetComponent<engine::RectTransform>();
    // A cabinet out of the camera's view gives a fraction outside 0 to 1, and the answer is held
    // at the near edge: 1.3 becomes 0.9, -0.2 becomes 0.1.
    EXPECT_NEAR(rect->anchorMin.x, std::clamp(hersOnScreen, 0.1f, 0.9f), 0.01f) << "kept on the screen, on her side";
    const float currentOnScreen =
        camera.WorldToScreenPoint(boxes[current]->GetTransform().Position(), int(w), int(h)).x / w;
    // The gap is five times the tolerance above, so an answer placed at the player's cabinet
    // cannot pass both checks.
    EXPECT_GT(std::abs(rect->anchorMin.x - currentOnScreen), 0.05f) << "shown at the player's cabinet, not hers";
}

TEST_F(ScreensTest, TheCountsReadNOfN) {
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_LEVEL, "Slider-TaskCompleted/Text-TaskCompleted"), "0/2");
    CurLevel().CheckGirl(GirlOf(true));
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_LEVEL, "Slider-TaskCompleted/Text-TaskCompleted"), "1/2");
    // The task screen is opened only after the catch, so its text has to take the count reached so
    // far and not start from zero.
    Levels().ShowTaskPanel(true);
    EXPECT_EQ(TextOf(GLOABAL_BUSINESS::PANEL_TASK, "Text-Goal"), "已抓到 1/2");
}

TEST_F(ScreensTest, TheStripHasADotPerCabinetAndLightsTheCurrentOne) {
    const size_t cabinets = CurLevel().Boxes().size();
    engine::Transform& strip = Hud("Strip-Cabinets").GetTransform();
    // Returns the indices of the lit dots, a lit one being fully opaque. Inactive children are
    // skipped, so the strip may hold more dots than the level has cabinets, and each call also
    // checks the active number.
    auto litDots = [&] {
        std::vector<size_t> lit;
        size_t active = 0;
        for (size_t i = 0; i < strip.ChildCount(); ++i) {
            engine::SceneObject& dot = strip.Child(i).Owner();
            if (!dot.ActiveSelf()) continue;
            ++active;
            if (dot.GetComponent<engine::Image>()->color.a == 1.0f) lit.push_back(i);
        }
        EXPECT_EQ(active, cabinets);
        return lit;
    };
    // The steps go left, then back right. The expected index is read after each one, so a step
    // that leaves the player at the same cabinet is checked as well.
    for (bool left : {true, true, true, false, false}) {
        CurLevel().ChangeBox(left);
        RunFrames();
        EXPECT_EQ(litDots(), std::vector<size_t>{size_t(CurLevel().IndexOfBoxCur())});
    }
}

TEST_F(ScreensTest, TheCaptureButtonIsDimWhileTheCabinetCannotOpen) {
    auto& capture = *Hud("Button-Capture").GetComponent<engine::Button>();
    auto& look = *Hud("Button-Capture").GetComponent<engine::Image>();
    // Copied before the capture, since `look` is a reference and its colour changes with the
    // button's state.
    const engine::Color normal = look.color;
    CurLevel().CaptureGirl();
    RunFrames();
    ASSERT_FALSE(CurrentBox().CanOpon());
    EXPECT_TRUE(look.color == capture.disabledColor) << "a press now would be ignored in silence";
    EXPECT_TRUE(capture.IsInteractable()) << "the level decides about a press, not a look a frame old";
    // Waits at most 30 frames, 3 s, and stops as soon as the cabinet can open, so a stuck cabinet
    // fails the assertion below instead of hanging the test.
    for (int i = 0; i < 30 && !CurrentBox().CanOpon(); ++i) RunFrames();
    ASSERT_TRUE(CurrentBox().CanOpon()) << "the cabinet never closed";
    // One more frame lets the HUD pick up the cabinet's new state before the colour is compared.
    RunFrames();
    EXPECT_TRUE(look.color == normal);
}

TEST_F(ScreensTest, TheClockTurnsUrgentInItsLastTenSeconds) {
    auto& text = *Hud("Slider-TimeLimit/Text-TimeLimit").GetComponent<engine::Text>();
    auto& bar = *Hud("Slider-TimeLimit").GetComponent<engine::Slider>();
    const engine::Color calmText = text.color, calmBar = bar.fillColor;
    const float limit = CurLevel().LevelData.SuccessCondition.TimeLimit;
    struct Moment {
        float left;
        bool urgent;
    };
    // 10.5 and 9.5 stand on either side of the ten-second limit, keeping clear of rounding at
    // exactly 10.
    for (Moment m : {Moment{30.0f, false}, Moment{10.5f, false}, Moment{9.5f, true}, Moment{1.0f, true}}) {
        SCOPED_TRACE(m.left);
        // The level's clock counts time used, not time left: with a limit of 60, 9.5 s left means
        // setting 50.5. The colours follow within the call, with no frame run.
        CurLevel().SetTimeCur(limit - m.left);
        EXPECT_EQ(text.color == calmText, !m.urgent);
        EXPECT_EQ(bar.fillColor == calmBar, !m.urgent);
    }
    // The last moment left the clock urgent, so the restart itself has to bring the calm colour
    // back.
    Levels().RestartGame();
    EXPECT_TRUE(text.color == calmText) << "a new level starts calm";
}

TEST_F(ScreensTest, AGrantedRefillFliesPlusThreeIntoTheCounter) {
    engine::SceneObject& refill = Hud("Button-WatchAd/Text-Refill");
    EXPECT_FALSE(refill.ActiveSelf());
    WatchAd(false);
    // The refill raises the limit, the second number, and leaves the count of mistakes at 0.
    EXPECT_EQ(HudMistakeText(), "0/6");
    EXPECT_TRUE(refill.ActiveSelf());
    EXPECT_EQ(refill.GetComponent<engine::Text>()->text, "+3");
    // Fifteen frames are 1.5 s, by which time the flight is over and the label hides itself.
    RunFrames(15);
    EXPECT_FALSE(refill.ActiveSelf());
}

TEST_F(ScreensTest, ThePauseScreensOwnPauseButtonResumes) {
    Levels().ShowPausePanel(true);
    ASSERT_TRUE(Levels().PauseInGame());
    // The pause key presses the reachable "Button-Pause": on this screen, the window's own.
    EXPECT_TRUE(Object(GLOABAL_BUSINESS::PANEL_PAUSE, "Button-Pause").GetComponent<engine::Button>()->Click());
    EXPECT_FALSE(Levels().PauseInGame());
    // Clearing the pause is not enough: the pause window must also be closed, leaving the level's
    // HUD on top.
    EXPECT_EQ(GameManager::Instance().GetManager<QORVA::Basic::UIManager>().GetTopUIPanel()->_uiPrefabPath,
              GLOABAL_BUSINESS::PANEL_LEVEL);
}

}  // namespace
}  // namespace screens_test
