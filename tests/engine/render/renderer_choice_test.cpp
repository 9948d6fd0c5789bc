// The window's renderer as a function of what was asked and of the rasteriser the accelerated
// renderer names: auto leaves a software rasteriser for SDL's software renderer and keeps a GPU;
// an explicit choice is kept whatever the rasteriser; the reason names what decided.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/renderer_choice.h"

namespace {

using engine::ChooseRenderer;
using engine::RendererOption;

// Each row is judged by itself, since the choice depends on the two arguments alone.
TEST(RendererChoice, FromTheOptionAndTheRasterisersName) {
    struct Case {
        RendererOption option;
        std::string glRenderer;
        bool software;
        // Only a piece of the reason is compared, so its other wording may change without breaking
        // a row.
        std::string reasonHas;
    };
    // The names guard against matching too much or too little. The Radeon row contains "LLVM" and
    // is still a GPU, so that word alone must not count, while llvmpipe inside zink's brackets
    // must. LLVMPIPE shows that case does not matter. An empty name gives auto no ground to leave
    // the accelerated renderer. In the explicit rows the option wins even against a name that says
    // the opposite.
    const Case cases[] = {
        {RendererOption::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", true, "llvmpipe (LLVM 15.0.6, 256 bits)"},
        {RendererOption::Auto, "softpipe", true, "softpipe"},
        {RendererOption::Auto, "Software Rasterizer", true, "a software rasteriser"},
        {RendererOption::Auto, "Mesa X11 swrast", true, "swrast"},
        {RendererOption::Auto, "zink (llvmpipe (LLVM 15.0.6, 256 bits))", true, "zink"},
        {RendererOption::Auto, "Google SwiftShader", true, "SwiftShader"},
        {RendererOption::Auto, "LLVMPIPE", true, "LLVMPIPE"},
        {RendererOption::Auto, "Microsoft Basic Render Driver", true, "Microsoft"},
        {RendererOption::Auto, "GDI Generic", true, "GDI"},
        {RendererOption::Auto, "Apple Software Renderer", true, "Apple"},
        {RendererOption::Auto, "NVIDIA GeForce RTX 3060/PCIe/SSE2", false, "NVIDIA GeForce"},
        {RendererOption::Auto, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false, "radeonsi"},
        {RendererOption::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, "Intel"},
        {RendererOption::Auto, "virgl (Intel UHD)", false, "virgl"},
        {RendererOption::Auto, "Adreno (TM) 640", false, "Adreno"},
        {RendererOption::Auto, "", false, "names no OpenGL rasteriser"},
        {RendererOption::Software, "NVIDIA GeForce RTX 3060/PCIe/SSE2", true, "asked for: software"},
        {RendererOption::Software, "", true, "asked for: software"},
        {RendererOption::Accelerated, "llvmpipe (LLVM 15.0.6, 256 bits)", false, "asked for: accelerated"},
        {RendererOption::Accelerated, "NVIDIA GeForce RTX 3060/PCIe/SSE2", false, "NVIDIA"},
    };
    for (const Case& c : cases) {
        engine::RendererChoice choice = ChooseRenderer(c.option, c.glRenderer);
        // Expectations rather than assertions let the remaining names be checked after one fails,
        // and the message shows which pair it was.
        EXPECT_EQ(choice.software, c.software)
            << engine::RendererOptionName(c.option) << " on '" << c.glRenderer << "'";
        EXPECT_THAT(choice.reason, ::testing::HasSubstr(c.reasonHas)) << c.glRenderer;
    }
}

TEST(RendererChoice, OptionNamesReadBackAndNothingElseIsAnOption) {
    // Every option must survive the trip to its name and back, so a name changed on one side only
    // fails here.
    for (RendererOption option : {RendererOption::Auto, RendererOption::Software, RendererOption::Accelerated})
        EXPECT_EQ(engine::ParseRendererOption(engine::RendererOptionName(option)), option);
    // Parsing is exact: no folding of case ("AUTO"), no shortened names ("soft") and no trimming,
    // as the trailing space in the last text shows.
    for (const char* text : {"", "AUTO", "soft", "opengl", "accelerated "})
        EXPECT_FALSE(engine::ParseRendererOption(text).has_value()) << "'" << text << "'";
}

}  // namespace
