// The canvas pass: draws every visible root canvas, in canvas order, after the world cameras.
// Install it once on the render system:  engine::AddCanvasPass(renderSystem);
#pragma once

namespace engine {

class RenderSystem;
class VideoOutput;

void AddCanvasPass(RenderSystem& render);
// Draws the canvases now (what the pass does each frame).
void DrawCanvases(VideoOutput& output);

}  // namespace engine
