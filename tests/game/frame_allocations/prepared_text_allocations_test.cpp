// A text readied for the lines it will show (Text::Prepare) shows them without a heap
// allocation: their glyphs are rendered, their textures and tinted forms are known to the
// texture cache and the layout has room, before the first of them is drawn. Counted by the
// replaced global operator new of bench/support/alloc_counter.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/render/headless_scene.h"
#include "engine/ui/text.h"
#include "support/alloc_counter.h"

namespace {

TEST(PreparedText, ShowsTheLinesItWasPreparedForWithoutAllocating) {
    test::HeadlessScene s(400, 100);
    auto& canvas = test::AddCanvas(s.world);
    auto& text = test::AddBox(canvas.Owner(), "Text", 0, 0, 400, 100).AddComponent<engine::Text>();
    text.fontSize = 22;
    text.color = {0.3f, 0.2f, 0.3f, 1.0f};  // tinted: drawn from ready-made forms
    text.text = "0";
    const std::string lines[] = {"看清任务卡上的女孩，再按抓捕键哦。", "Mind the 3 cabinets!"};
    const std::string unprepared = "左右键可以换到别的柜子。";
    text.text.reserve(256);
    for (const std::string& line : lines) text.Prepare(line);
    s.Frame();  // the first draw renders the face's glyphs of "0" and begins readying the lines
    for (int frame = 0; frame < 6; ++frame) s.Frame();

    // Each line shown for two frames: the first asks for its forms, the second makes them.
    auto show = [&](const std::string& line) {
        text.text = line;
        const uint64_t before = bench::AllocationCount();
        s.Frame();
        s.Frame();
        return bench::AllocationCount() - before;
    };
    bench::AllocationWatch watch;  // CC_ALLOC_BACKTRACE=1 shows where any comes from
    for (const std::string& line : lines) EXPECT_EQ(show(line), 0u) << line;
    EXPECT_GT(show(unprepared), 0u) << "a line not prepared renders its glyphs as it first shows";
}

}  // namespace
