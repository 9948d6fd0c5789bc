/*
 * Records a world's cameras, sprites and passes into one draw list per frame, then shows the
 * result. The constructor hooks DrawFrame and Present into two phases of the world's frame.
 * DrawFrame opens the retained list, lets DrawCamera and the recorded passes append to it, and
 * closes it before overlays touch the output. The order of appending is the order of painting, so
 * later commands lie on top.
 */
#include "engine/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/screen_reveal.h"
#include "engine/scene/live_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_source.h"
#include "engine/render/video_output.h"
#include "engine/scene/scene_object.h"

namespace engine {

RenderSystem::RenderSystem(World& world, VideoOutput& output) : world_(world), output_(output), retained_(output) {
    renderHook_ = world_.AddFrameHook(FramePhase::Render, [this] { DrawFrame(); });
    presentHook_ = world_.AddFrameHook(FramePhase::Present, [this] { Present(); });
}

RenderSystem::~RenderSystem() {
    world_.RemoveFrameHook(renderHook_);
    world_.RemoveFrameHook(presentHook_);
}

void RenderSystem::AddRecordedPass(std::function<void(DrawList&)> pass) { recorded_.push_back(std::move(pass)); }

void RenderSystem::AddOverlayPass(std::function<void(VideoOutput&)> pass) { overlays_.push_back(std::move(pass)); }

void RenderSystem::RequestScreenshot(std::string path, ScreenshotDone done) {
    shots_.push_back({std::move(path), std::move(done)});
}

void RenderSystem::DrawFrame() {
    SDL_Renderer* r = output_.Renderer();
    SDL_RenderSetViewport(r, nullptr);
    // Take clears the request, so one Ask starts one reveal. This must precede Begin, which works
    // out the rows the frame may show.
    if (auto* reveal = world_.FindSystem<ScreenReveal>(); reveal && reveal->Take()) retained_.Reveal();
    DrawList& list = retained_.Begin();
    list.Fill({0.0f, 0.0f, float(output_.Width()), float(output_.Height())}, {0.0f, 0.0f, 0.0f, 1.0f});
    Camera::CollectInDrawOrder(world_, cameras_);
    for (const Camera* camera : cameras_) DrawCamera(*camera, list);
    for (auto& pass : recorded_) pass(list);
    retained_.Finish();
    for (auto& pass : overlays_) pass(output_);
    // Finish has already stored the drawn-over count, so this note makes the next frame's
    // comparison fail and that frame is drawn whole.
    if (!overlays_.empty()) output_.NoteDrawnOver();  // they may have drawn anywhere
    ++frames_;
}

void RenderSystem::DrawCamera(const Camera& camera, DrawList& list) {
    const int sw = output_.Width(), sh = output_.Height();
    Rect view = camera.PixelRect(sw, sh);
    if (view.width < 1.0f || view.height < 1.0f) return;
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        // A clear replaces what is there: an opaque fill, which is also the fast path.
        Color bg = camera.backgroundColor;
        list.Fill(view, {bg.r, bg.g, bg.b, 1.0f});
    }
    list.SetClip(PixelBox{int(view.x), int(view.y), int(view.width), int(view.height)});

    const float k = camera.PixelsPerUnit(sw, sh);
    const Vec3 eye = camera.GetTransform().Position();
    // Half the view in world units: 800 pixels at k = 100 give 4 units either side of the eye.
    const float halfW = view.width / k * 0.5f, halfH = view.height / k * 0.5f;
    sprites_.clear();
    for (SpriteRenderer* s : detail::LiveList<SpriteRenderer>::In(world_)) {
        // What is being destroyed is not drawn, as the canvases skip it too: a level replaced in
        // this frame does not show through the next one.
        if (!s->sprite || s->DestroyRequested() || !camera.cullingMask.Contains(s->Owner().layer)) continue;
        Bounds b = s->GetBounds();
        if (b.center.x + b.extents.x < eye.x - halfW || b.center.x - b.extents.x > eye.x + halfW ||
            b.center.y + b.extents.y < eye.y - halfH || b.center.y - b.extents.y > eye.y + halfH)
            continue;
        sprites_.push_back(s);
    }
    // Later entries paint over earlier ones, so among equal sorting orders the larger z goes first
    // and ends up beneath. std::sort is not stable; the sequence settles full ties, so equal
    // sprites do not swap between frames and count as damage.
    std::sort(sprites_.begin(), sprites_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        float za = a->GetTransform().Position().z, zb = b->GetTransform().Position().z;
        if (za != zb) return za > zb;
        return a->sequence_ < b->sequence_;
    });

    for (const SpriteRenderer* s : sprites_) {
        detail::SpriteGeometry g = detail::GeometryOf(s->sprite);
        const Transform& t = s->GetTransform();
        Vec3 p = t.Position();
        Vec3 scale = t.LossyScale();
        // A flip flag and a negative scale on the same axis cancel out.
        bool mirrorX = s->flipX != (scale.x < 0.0f), mirrorY = s->flipY != (scale.y < 0.0f);
        // For example, 64 pixels at 32 per unit, scaled by 1.5 with k = 50, become 150 on screen.
        float w = g.width / g.pixelsPerUnit * std::fabs(scale.x) * k;
        float h = g.height / g.pixelsPerUnit * std::fabs(scale.y) * k;
        // The pivot in the drawn (possibly mirrored) picture, from its top-left in pixels.
        float pivotX = (mirrorX ? 1.0f - g.pivot.x : g.pivot.x) * w;
        // The sprite's pivot counts up from the bottom, the screen down from the top: pivot 0.25
        // with h = 80 lies 60 pixels down, or 20 when mirrored.
        float pivotY = (1.0f - (mirrorY ? 1.0f - g.pivot.y : g.pivot.y)) * h;
        Vec2 at = camera.WorldToScreenPoint(p, sw, sh);
        Quat q = t.Rotation();
        ImageDraw draw;
        draw.dest = {at.x - pivotX, at.y - pivotY, w, h};
        draw.color = s->color;
        draw.flipX = mirrorX;
        draw.flipY = mirrorY;
        // Twice the arctangent is the turn about z in radians, made degrees here. The sign flips
        // because SDL turns clockwise: z = w = 0.7071 gives -90.
        draw.angle = -2.0f * std::atan2(q.z, q.w) * 57.29577951f;
        draw.center = {pivotX, pivotY};
        list.Image(g.source, draw);
    }
    // Without this, the next camera's background and the recorded passes would be cut to this
    // view.
    list.SetClip(std::nullopt);
}

void RenderSystem::Present() {
    if (!shots_.empty()) {
        // The requests are moved out first, so a callback that asks for another screenshot adds to
        // the next Present's list and leaves this loop's vector alone.
        auto shots = std::move(shots_);
        shots_.clear();
        for (auto& shot : shots) {
            std::string error = output_.SaveScreenshot(shot.path);
            if (shot.done) shot.done(error);
        }
    }
    output_.Present();
}

}  // namespace engine
