// The screen's state as the display reports it: the orientation follows the shape, the change
// count moves only on a real change, and the safe area keeps to what can be covered.
#include <gtest/gtest.h>

#include "engine/platform/screen.h"

namespace {

using engine::Screen;
using O = engine::ScreenOrientation;

// The screen's state is static and outlives a test, so a test that changes it keeps one of these
// on its stack; the destructor also runs when a fatal assertion leaves the test early.
struct ScreenRestore {
    ~ScreenRestore() {
        Screen::ReportSize(1920, 1080);
        // Set after the size, because a landscape size alone would leave LandscapeRight as it is.
        Screen::SetOrientation(O::LandscapeLeft);
        Screen::SetSafeAreaInsets({});
    }
};

TEST(Screen, TheOrientationFollowsTheReportedShape) {
    ScreenRestore restore;
    // An orientation that already fits the shape is kept, as LandscapeRight is at 2400x1080. One
    // that does not fit becomes Portrait or LandscapeLeft, and a square leaves both of those
    // alone.
    struct Case {
        O before;
        int w, h;
        O after;
    } cases[] = {
        {O::LandscapeLeft, 1080, 1920, O::Portrait},
        {O::LandscapeRight, 1080, 1920, O::Portrait},
        {O::Portrait, 1920, 1080, O::LandscapeLeft},
        {O::PortraitUpsideDown, 1080, 1920, O::PortraitUpsideDown},
        {O::LandscapeRight, 2400, 1080, O::LandscapeRight},
        {O::AutoRotation, 1080, 1920, O::Portrait},
        {O::Portrait, 1000, 1000, O::Portrait},
        {O::LandscapeLeft, 1000, 1000, O::LandscapeLeft},
    };
    for (const Case& c : cases) {
        Screen::SetOrientation(c.before);
        Screen::ReportSize(c.w, c.h);
        EXPECT_EQ(Screen::Orientation(), c.after) << int(c.before) << " at " << c.w << "x" << c.h;
        // A square does not count as portrait, even while the orientation is Portrait: 1000 > 1000
        // is false.
        EXPECT_EQ(Screen::IsPortraitShape(), c.h > c.w);
    }
}

TEST(Screen, OnlyARealChangeIsCounted) {
    ScreenRestore restore;
    // Puts size and insets in a known state before the count is read, so that the reports below
    // really are repeats.
    Screen::ReportSize(800, 600);
    Screen::SetSafeAreaInsets({});
    const uint64_t start = Screen::Changes();
    Screen::ReportSize(800, 600);
    Screen::SetSafeAreaInsets({});
    Screen::ReportSize(0, 600);  // ignored
    EXPECT_EQ(Screen::Changes(), start) << "the same size, the same insets and a bad size change nothing";
    EXPECT_EQ(Screen::Width(), 800);
    Screen::ReportSize(600, 800);
    EXPECT_GT(Screen::Changes(), start);
    const uint64_t rotated = Screen::Changes();
    Screen::SetSafeAreaInsets({0, 80, 0, 0});
    EXPECT_GT(Screen::Changes(), rotated);
}

TEST(Screen, TheSafeAreaIsKeptAcrossResizesAndNeverNegative) {
    ScreenRestore restore;
    // Negative insets become 0 one by one: -5 and -1 are raised, 80 and 10 stay.
    Screen::SetSafeAreaInsets({-5, 80, 10, -1});
    EXPECT_EQ(Screen::SafeAreaInsets(), (engine::ScreenInsets{0, 80, 10, 0}));
    Screen::ReportSize(2340, 1080);
    EXPECT_EQ(Screen::SafeAreaInsets(), (engine::ScreenInsets{0, 80, 10, 0}));
}

TEST(Screen, ADensityIsKeptUntilTheDisplayReportsOne) {
    ScreenRestore restore;
    Screen::ReportSize(1920, 1080, 420.0f);
    Screen::ReportSize(1080, 1920);
    EXPECT_FLOAT_EQ(Screen::Dpi(), 420.0f);
    // ScreenRestore reports its size without a density, which would keep 420 for later tests, so
    // the default is put back here.
    Screen::ReportSize(1920, 1080, Screen::kDefaultDpi);
}

}  // namespace
