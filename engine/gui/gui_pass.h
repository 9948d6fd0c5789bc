// GuiPass: the immediate-mode GUI pass — Dear ImGui drawn with the video output's SDL_Renderer.
//
// - Made by whoever sets up the program (app, tests) after the world, the video output and the
//   render system; one at a time. It removes its hook and its GUI context when destroyed and must
//   not outlive the world or the output.
// - Every frame, in the world's Gui phase: a new GUI frame, every drawer in the order added, and
//   the GUI's draw lists onto the output — over the world and the canvases, before present, so
//   screenshots hold it. With no drawer registered the pass does nothing at all.
// - The GUI lays out in units of ScaleFor(output size, Screen::Dpi()) output pixels and is drawn
//   scaled up by that much, so it grows with the screen and its density (a phone's console is
//   as readable as a small window's); the pointer is mapped into the same units. Up to
//   kUnscaledUpTo pixels on the shorter side at desktop density, a unit is one pixel.
// - Drawers are registered process-wide (AddDrawer); the handle removes its drawer when it goes.
//   A component can therefore register whether a pass exists or not; without one nothing draws.
//   A drawer may add or remove drawers: added ones draw from the next frame on.
// - Text uses the program's own font (the one the UI text uses, FontLibrary) with every
//   character it holds (a subset made for the program's texts) plus the glyphs asked for with
//   RequestGlyphs; the atlas is built before the first frame that draws and rebuilt before the
//   next one when new glyphs were asked for.
// - Pointer: a window feeds its SDL events to the GUI through an SDL event watch (the input
//   system's poll is unchanged); a headless pass takes the pointer from SetPointer (tests).
//   PointerOverGui tells whether the GUI claims the pointer this frame.
// - Scripted taps (Tap) reach the GUI as a pointer would: a tap on one of its windows moves the
//   pointer there, presses and releases it and lifts it off again, one step a frame, over the
//   real pointer of a window; a tap elsewhere is left to the event system.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/scene/world.h"

struct ImGuiContext;
struct SDL_Renderer;

namespace engine {

class VideoOutput;

class GuiDrawer {
public:
    GuiDrawer() = default;
    explicit GuiDrawer(std::shared_ptr<void> token) : token_(std::move(token)) {}
    void Reset() { token_.reset(); }
    explicit operator bool() const { return token_ != nullptr; }

private:
    std::shared_ptr<void> token_;
};

class GuiPass {
public:
    static constexpr float kFontPixels = 14.0f;
    static constexpr float kUnscaledUpTo = 720.0f;  // shorter side, in pixels
    static constexpr float kBaseDpi = 160.0f;       // the density a unit is one pixel at

    // Output pixels per GUI unit: the larger of the shorter side over kUnscaledUpTo and the
    // density over kBaseDpi, never below 1.
    static float ScaleFor(int width, int height, float dpi);

    GuiPass(World& world, VideoOutput& output);
    ~GuiPass();
    GuiPass(const GuiPass&) = delete;
    GuiPass& operator=(const GuiPass&) = delete;

    static GuiPass* Current();

    [[nodiscard]] static GuiDrawer AddDrawer(std::function<void()> draw);
    // UTF-8 text whose characters the GUI font must hold.
    static void RequestGlyphs(std::string_view utf8);

    // Headless pointer, in output pixels from the top-left; read at the start of the next frame.
    void SetPointer(Vec2 position, bool down);
    bool PointerOverGui() const;
    // Takes a tap at output pixels when one of the GUI's windows was drawn there in the last
    // frame, and plays it over the next frames; false (and nothing done) otherwise.
    bool Tap(Vec2 position);
    // True while a taken tap is still being played.
    bool TapPending() const { return !tapSteps_.empty(); }
    SDL_Renderer* Renderer() const { return renderer_; }

private:
    void Frame();
    void BuildFonts();
    void FollowRenderer();

    World& world_;
    VideoOutput& output_;
    ImGuiContext* context_ = nullptr;
    World::HookId hook_ = 0;
    SDL_Renderer* renderer_ = nullptr;  // the one the renderer back-end was set up for
    bool platformBackend_ = false;
    // Length of the glyph text the font atlas was built for; none until a frame first draws,
    // because building it reads the whole CJK font file.
    std::optional<size_t> glyphsBuilt_;
    float fontScale_ = 1.0f;  // the scale the font atlas was rasterised for
    Vec2 pointer_{-1.0f, -1.0f};
    bool pointerDown_ = false;
    struct PointerStep {
        Vec2 position;  // (-1, -1): off the output
        bool down;
    };
    std::deque<PointerStep> tapSteps_;
};

}  // namespace engine
