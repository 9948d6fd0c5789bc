// The canvas pass: draws every visible root canvas of a world, in canvas order, after the world cameras.
// Install it once on the render system:  engine::AddCanvasPass(renderSystem);
#pragma once

namespace engine {

class RenderSystem;
class VideoOutput;
class World;

// The pass draws the canvases of the render system's world.
void AddCanvasPass(RenderSystem& render);
// Draws the canvases of `world` now (what the pass does each frame).
void DrawCanvases(const World& world, VideoOutput& output);

}  // namespace engine
