// VideoOutput: where frames are drawn — a real window, or a headless off-screen surface.
//
// - Window: an SDL window with the renderer WindowSettings asks for (renderer_choice.h): by
//   default the accelerated renderer where it draws on a GPU, otherwise SDL's software renderer
//   on the window surface (with framebuffer acceleration off: the surface is the window's own
//   shared memory, not a texture of yet another renderer). Where no graphics device exists
//   (graphics_device.h) the software renderer is taken without making an OpenGL context at
//   all; elsewhere the accelerated renderer is made and kept unless it names a software
//   rasteriser. Presents wait for the display (vsync); the software renderer's are held to the
//   display's rate (frame_pacer.h). The game draws at the window's own
//   pixel size and follows it whenever it changes (the player drags it, F11 switches full
//   screen, a phone rotates): the input system calls FollowWindow on every size change, and
//   the new size is reported to Screen, so cameras and canvases fit the new shape in the next
//   frame. Pointer positions arrive in the same pixels (on a high-density display the window's
//   points are mapped to its pixels).
// - Headless: the same SDL_Renderer drawing, done by SDL's software renderer into an SDL_Surface
//   in memory. It needs no display (SDL_VIDEODRIVER=dummy works) and reads back exactly.
//
// One output exists at a time; it follows Screen::SetResolution (it installs the screen's
// resolution listener): the headless surface takes the new size, a window is asked to take it
// (and follows once the system has resized it). The size is reported back with
// Screen::ReportSize. The texture cache belongs to the renderer and is emptied whenever the
// renderer is replaced or its textures are lost (DropTextures).
// Opening fails with a std::runtime_error that says what could not be opened and why; a window
// is refused when SDL could only pick a video driver that shows nothing (no display answered).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/renderer_choice.h"
#include "engine/render/texture_cache.h"
#include "engine/render/frame_pacer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba8, Rgba8) = default;
};

struct WindowSettings {
    RendererOption renderer = RendererOption::Auto;
    // Off, frames are presented as soon as they are drawn (for measuring a frame's cost).
    bool vsync = true;
    // Whether the machine may have a GPU; unset, GraphicsDevice::MayExist() tells.
    std::optional<bool> gpuMayExist;
};

class VideoOutput {
public:
    static std::unique_ptr<VideoOutput> OpenHeadless(int width, int height);
    static std::unique_ptr<VideoOutput> OpenWindow(int width, int height, const std::string& title,
                                                   const WindowSettings& settings = {});
    // True when a window can be opened: a display server is reachable and SDL sees a display.
    static bool DisplayAvailable();

    ~VideoOutput();
    VideoOutput(const VideoOutput&) = delete;
    VideoOutput& operator=(const VideoOutput&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    TextureCache& Textures() { return textures_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Headless() const { return window_ == nullptr; }
    bool Accelerated() const { return accelerated_; }
    const char* RendererName() const;
    // The surface SDL's software renderer draws into (the headless surface, or the window's own
    // for a window drawn in software); null for a GPU renderer. It may change when the window's
    // size does: ask each frame.
    SDL_Surface* SoftwareTarget() const;
    // The renderer chosen and why (a headless output draws in software, having no window).
    const RendererChoice& Choice() const { return choice_; }
    // The OpenGL renderer string of the accelerated renderer, where one was made ("" otherwise),
    // and the milliseconds that making it took (also when it was then left for the software one).
    const std::string& Rasteriser() const { return rasteriser_; }
    double AcceleratedMs() const { return acceleratedMs_; }
    // The SDL video driver in use ("x11", "wayland", "dummy" for headless runs ...).
    static const char* DriverName();

    // What a Screen::SetResolution request does to the output. The full-screen wish of a
    // resolution request is left to the player on a desktop window (ToggleFullScreen).
    static void OnResolutionRequest(int width, int height, bool fullScreen);
    // A new drawing size: the headless surface is made again at it; a window is asked to take
    // it. Sizes below 1 are ignored.
    void Resize(int width, int height);
    // Takes the window's current pixel size as the drawing size (nothing for the headless one).
    void FollowWindow();
    // Forgets every texture: the render device was reset or its targets were lost, so the
    // textures are dead; each is made again from its picture when next drawn.
    void DropTextures();
    // Changes whenever the renderer is replaced or its textures are lost: a texture made before
    // the last change is dead.
    uint64_t TextureGeneration() const { return textureGeneration_; }
    // Whoever draws onto the output besides the render system's frame (the GUI pass, overlays)
    // says so, so the frame's kept picture is put back whole next time; the count of such draws.
    void NoteDrawnOver() { ++drawnOver_; }
    uint64_t DrawnOverCount() const { return drawnOver_; }
    void ToggleFullScreen();
    // Shows the frame in the window; for the headless target the surface already holds it.
    void Present();

    // Writes what has been drawn so far this frame as a PNG (a window's shot is the window as
    // shown, bars included). Returns an empty text and writes a "screenshot" trace event when it
    // is written; otherwise logs and returns the error, which names the file and the reason.
    std::string SaveScreenshot(const std::string& path);
    // One pixel of the headless target (x, y from the top-left); zero outside it or for a window.
    Rgba8 PixelAt(int x, int y) const;

private:
    VideoOutput() = default;
    void CreateHeadlessRenderer(int width, int height);
    void CreateWindowRenderer(const WindowSettings& settings);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the headless target
    SDL_Renderer* renderer_ = nullptr;
    TextureCache textures_{nullptr};
    int width_ = 0;
    int height_ = 0;
    bool accelerated_ = false;
    uint64_t textureGeneration_ = 0;
    uint64_t drawnOver_ = 0;
    RendererChoice choice_{true, "headless: an off-screen surface"};
    std::string rasteriser_;
    double acceleratedMs_ = 0.0;
    std::optional<FramePacer> pacer_;  // for a vsynced window whose renderer does not wait
};

}  // namespace engine
