// The canvas pass: draws every visible root canvas of a world, in canvas order, after the world cameras.
// Install it once on the render system:  engine::AddCanvasPass(renderSystem);
#pragma once

namespace engine {

class DrawList;
class RenderSystem;
class VideoOutput;
class World;

// The pass adds the canvases of the render system's world to its frame's drawing.
void AddCanvasPass(RenderSystem& render);
// Adds the canvases of `world` to `list` (what the pass does each frame).
void RecordCanvases(const World& world, DrawList& list);
// Draws the canvases of `world` onto the output now.
void DrawCanvases(const World& world, VideoOutput& output);

}  // namespace engine
