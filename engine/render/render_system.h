// RenderSystem: draws the world into a video output once per frame, through the world's frame
// hooks. Made by whoever sets up the program (app, tests, benchmarks) after the world and the
// output; it removes its hooks when destroyed and must not outlive either.
//
// A frame: the target is cleared to black; every world camera draws in depth order (clear, then
// its sprites by sorting order, leaving out those whose destruction was asked for); then the
// recorded passes (canvases) in the order they were added; then the overlay passes — all in
// the Render phase. The world and the recorded passes add to the frame's DrawList and are drawn
// through a RetainedFrame: only what changed since the last frame is drawn again; a screen asked
// to be revealed (screen_reveal.h) is shown over a few frames. Overlay passes
// draw straight onto the output, over all of that, every frame. In the Present phase the
// screenshots asked for during the frame are written (so they hold the whole frame, GUI pass
// included) and the frame is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/retained_frame.h"
#include "engine/scene/world.h"

namespace engine {

class Camera;
class SpriteRenderer;
class VideoOutput;

class RenderSystem {
public:
    RenderSystem(World& world, VideoOutput& output);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    VideoOutput& Output() const { return output_; }
    World& GetWorld() const { return world_; }

    // Adds to the frame's drawing after every world camera, each frame, in the order added.
    void AddRecordedPass(std::function<void(DrawList&)> pass);
    // Drawn onto the output after the recorded passes, each frame, in the order added.
    void AddOverlayPass(std::function<void(VideoOutput&)> pass);
    // The kept picture: retention can be turned off, or the next frame redrawn whole.
    RetainedFrame& Retained() { return retained_; }
    // Writes a PNG of this frame in the Present phase; `done` (optional) hears the reason it could
    // not be written, or an empty text when it was.
    using ScreenshotDone = std::function<void(const std::string& error)>;
    void RequestScreenshot(std::string path, ScreenshotDone done = {});

    // The Render-phase work; the hook calls it, benchmarks may call it directly.
    void DrawFrame();
    long long FramesDrawn() const { return frames_; }

private:
    void DrawCamera(const Camera& camera, DrawList& list);
    void Present();

    World& world_;
    VideoOutput& output_;
    World::HookId renderHook_ = 0;
    World::HookId presentHook_ = 0;
    RetainedFrame retained_;
    std::vector<std::function<void(DrawList&)>> recorded_;
    std::vector<std::function<void(VideoOutput&)>> overlays_;
    struct Shot {
        std::string path;
        ScreenshotDone done;
    };
    std::vector<Shot> shots_;
    std::vector<Camera*> cameras_;          // reused every frame
    std::vector<SpriteRenderer*> sprites_;  // reused every frame
    long long frames_ = 0;
};

}  // namespace engine
