#include "engine/render/video_output.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/trace/trace.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/files.h"
#include "engine/platform/graphics_device.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

VideoOutput* g_output = nullptr;

// The density of the display the window is on, or 0 when the system does not say.
float WindowDpi(SDL_Window* window) {
    float dpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) return 0.0f;
    return dpi;
}

// The refresh rate of the window's display in Hz; 60 where the system does not say (a virtual
// X server reports 0).
int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

// Encodes the surface as a PNG into the file; the reason when any step fails, the closing of
// the file included (a full disk is often only seen when the last buffer is flushed). A file
// that was begun and could not be finished is removed, so no torn picture is left behind.
std::string WritePng(SDL_Surface& surface, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return std::strerror(errno);
    SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
    std::string error;
    if (!out) error = SDL_GetError();
    else if (IMG_SavePNG_RW(&surface, out, 0) != 0) error = IMG_GetError();
    if (out) SDL_RWclose(out);
    if (std::fflush(file) != 0 && error.empty()) error = std::strerror(errno);
    if (std::ferror(file) && error.empty()) error = "a write failed";
    if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
    if (!error.empty() && Files::IsFile(path)) std::remove(path.c_str());
    return error;
}

void InitVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
}

// SDL falls back on drivers that draw nowhere when no display server answers (for one, an X
// server that is restarting as its last client left): "offscreen" even renders, in memory, at
// full speed. A window on such a driver is never seen, so it is not a window at all.
bool IsDisplayDriver(const char* driver) {
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

// Starts SDL video for a window. An X server resets itself when its last client leaves and
// refuses connections for that moment, so where a display is named (and no driver is asked for)
// a refusal is tried again a few times before SDL's fallback is taken as the answer.
void InitDisplayVideo() {
    const bool named = !SDL_GetHint(SDL_HINT_VIDEODRIVER) && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"));
    for (int attempt = 1;; ++attempt) {
        InitVideo();
        if (!named || IsDisplayDriver(SDL_GetCurrentVideoDriver()) || attempt == 5) return;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(100);
    }
}

}  // namespace

bool VideoOutput::DisplayAvailable() {
    try {
        InitDisplayVideo();
    } catch (const std::runtime_error&) {
        return false;
    }
    bool real = IsDisplayDriver(SDL_GetCurrentVideoDriver()) && SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

std::unique_ptr<VideoOutput> VideoOutput::OpenHeadless(int width, int height) {
    if (g_output) throw std::logic_error("VideoOutput: one output is open already");
    if (width < 1 || height < 1)
        throw std::runtime_error("cannot open a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " off-screen target: the size must be positive");
    InitVideo();
    auto out = std::unique_ptr<VideoOutput>(new VideoOutput());
    out->CreateHeadlessRenderer(width, height);  // on failure the destructor undoes InitVideo
    g_output = out.get();
    TextureMaker::SetCurrent(&out->textures_);  // preloads make the next pictures' textures ahead
    Screen::ReportSize(out->width_, out->height_);
    Screen::OnResolutionRequest(&VideoOutput::OnResolutionRequest);
    return out;
}

std::unique_ptr<VideoOutput> VideoOutput::OpenWindow(int width, int height, const std::string& title,
                                                     const WindowSettings& settings) {
    if (g_output) throw std::logic_error("VideoOutput: one output is open already");
    InitDisplayVideo();
    auto out = std::unique_ptr<VideoOutput>(new VideoOutput());  // on failure it undoes InitDisplayVideo
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!IsDisplayDriver(driver))
        throw std::runtime_error(std::string("cannot open a window: no display answered (SDL's video driver is '") +
                                 (driver ? driver : "none") +
                                 "', which shows nothing); check DISPLAY or WAYLAND_DISPLAY, or use --headless");
    if (SDL_GetNumVideoDisplays() < 1)
        throw std::runtime_error(std::string("cannot open a window: SDL's video driver '") + driver +
                                 "' sees no display; check DISPLAY or WAYLAND_DISPLAY, or use --headless");
    out->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!out->window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    out->CreateWindowRenderer(settings);
    g_output = out.get();
    TextureMaker::SetCurrent(&out->textures_);  // preloads make the next pictures' textures ahead
    out->FollowWindow();
    Screen::OnResolutionRequest(&VideoOutput::OnResolutionRequest);
    return out;
}

void VideoOutput::CreateWindowRenderer(const WindowSettings& settings) {
    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
#ifdef __EMSCRIPTEN__
    // In a browser the page's animation frames pace the game and the browser picks how its
    // canvas is drawn: auto keeps WebGL, and nothing may sleep on the page's thread.
    constexpr bool kPaced = false, kAutoAsks = false;
#else
    constexpr bool kPaced = true, kAutoAsks = true;
#endif
    if (settings.renderer == RendererOption::Auto && !kAutoAsks) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        choice_ = {renderer_ == nullptr, "auto: a browser draws its canvas as it chooses"};
    } else if (settings.renderer == RendererOption::Software) {
        choice_ = ChooseRenderer(settings.renderer, "");
    } else if (settings.renderer == RendererOption::Auto &&
               !settings.gpuMayExist.value_or(GraphicsDevice::MayExist())) {
        // Making an OpenGL context only to read "llvmpipe" costs tens of milliseconds and loads
        // a compiler library of tens of megabytes that stays mapped.
        choice_ = {true, "auto: no graphics device, so OpenGL could only draw with a software rasteriser"};
    } else {
        auto begun = std::chrono::steady_clock::now();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (renderer_) rasteriser_ = GlStrings::Current().renderer;
        acceleratedMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
        choice_ = renderer_ ? ChooseRenderer(settings.renderer, rasteriser_)
                            : RendererChoice{true, std::string("the accelerated renderer could not be made (") +
                                                       SDL_GetError() + "), so software"};
        if (renderer_ && choice_.software) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    accelerated_ = renderer_ != nullptr;
    if (!renderer_) {
        // The software renderer draws straight onto the window surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_)
            throw std::runtime_error(std::string("cannot make a renderer for the window: ") + SDL_GetError());
        // Its presents never wait for the display, whatever flags it reports.
        if (settings.vsync && kPaced) pacer_.emplace(1.0 / RefreshRate(window_));
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textures_.Reset(renderer_);
}

VideoOutput::~VideoOutput() {
    if (g_output == this) {
        g_output = nullptr;
        TextureMaker::SetCurrent(nullptr);
        Screen::OnResolutionRequest(nullptr);
    }
    textures_.Reset(nullptr);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* VideoOutput::DriverName() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "none";
}

const char* VideoOutput::RendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
    return "none";
}

SDL_Surface* VideoOutput::SoftwareTarget() const {
    if (!window_) return surface_;
    return accelerated_ ? nullptr : SDL_GetWindowSurface(window_);
}

void VideoOutput::CreateHeadlessRenderer(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " off-screen surface: " + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    textures_.Reset(renderer);
    ++textureGeneration_;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    renderer_ = renderer;
    width_ = width;
    height_ = height;
}

void VideoOutput::Resize(int width, int height) {
    if (width < 1 || height < 1) return;
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        FollowWindow();
        return;
    }
    if (width != width_ || height != height_) {
        GuardedCall([&] { CreateHeadlessRenderer(width, height); },
                    [](std::string_view reason) {
                        Log::Error("resizing the off-screen target failed, it keeps its size: " + std::string(reason));
                    });
    }
    Screen::ReportSize(width_, height_);
}

void VideoOutput::FollowWindow() {
    if (!window_) return;
    int w = 0, h = 0;  // the window's pixels, whatever the logical size
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w < 1 || h < 1) {
        Log::Error(std::string("reading the window's size failed, the frame keeps its size: ") + SDL_GetError());
        w = width_;
        h = height_;
    }
    width_ = w;
    height_ = h;
    // A logical size equal to the pixel size draws one to one and maps a high-density window's
    // pointer points to pixels.
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    Screen::ReportSize(width_, height_, WindowDpi(window_));
}

void VideoOutput::DropTextures() {
    textures_.Reset(renderer_);
    ++textureGeneration_;
}

void VideoOutput::OnResolutionRequest(int width, int height, bool fullScreen) {
    // Full screen is the screen the program was given (a phone's own screen, or --size): the
    // output keeps it and the canvas scaler fits the design resolution into it. A windowed
    // request resizes the output.
    if (!g_output) return;
    if (fullScreen) Screen::ReportSize(g_output->width_, g_output->height_);
    else g_output->Resize(width, height);
}

void VideoOutput::ToggleFullScreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void VideoOutput::Present() {
    if (window_) SDL_RenderPresent(renderer_);
    // After the present, so a frame is shown as soon as it is drawn and the next one reads the
    // freshest input.
    if (pacer_) {
        double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (double wait = pacer_->Wait(now); wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    textures_.EndFrame();
}

std::string VideoOutput::SaveScreenshot(const std::string& path) {
    // A window is read at its own pixels: its logical scaling is lifted for the read.
    int w = width_, h = height_;
    if (window_) {
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok =
        shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (window_) SDL_RenderSetLogicalSize(renderer_, width_, height_);
    std::string error = ok ? WritePng(*shot, path) : std::string("the frame could not be read: ") + SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    if (!error.empty()) {
        error = "screenshot '" + path + "' could not be written: " + error;
        Log::Error(error);
        return error;
    }
    if (Trace::Enabled()) Trace::Write("screenshot", {{"file", path}});
    return {};
}

Rgba8 VideoOutput::PixelAt(int x, int y) const {
    if (window_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    uint32_t pixel = 0;
    SDL_Rect rect{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return {};
    return {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), uint8_t(pixel >> 24)};
}

}  // namespace engine
