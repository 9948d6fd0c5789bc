// ScriptRunner: plays a parsed script (script.h) in the world's Input phase, as a player would.
//
// - Commands run in order within a frame until a wait; "wait S" lets S seconds of unscaled
//   time pass (counted from the runner's start when nothing ran before it, as the recorder
//   measures the player's first input), "wait-frames N" N frames; a wait that no run can outlast
//   waits for ever. A screenshot is written at the end of the frame it was asked in, and the next
//   command runs in the following frame (so it shows what came before).
//   A screenshot that cannot be written stops the script and asks the world to quit with the
//   reason "script error"; Failure() then says which line and why.
// - click, tap and key go through the input system and the event system, so hidden panels let
//   the press through, paused panels swallow it and covered buttons are not reached. Each writes
//   a "click" trace event: button (the name clicked, or the button the press reached), hit (the
//   object the press landed on, or null), plus line and clicked.
// - A tap on a window of the immediate-mode GUI (the debug console) goes to the GUI instead, as
//   a pointer's would (gui_pass.h): its "click" event has "gui": true, and the script goes on
//   once the GUI has played the tap, a few frames later.
// - host calls the host handler (SetHostHandler; installed by the host bridge); without one the
//   line is logged as an error and the script goes on.
// - resize gives the video output a new size (Screen hears it; cameras and canvases fit the new
//   shape from the next frame on) and writes a "resize" trace event; background and foreground
//   send the system's application events, which the input system delivers in the next frame.
// - quit asks the world to quit with the reason "script". When the script ends, the game
//   simply goes on.
// Made after the world, input and render systems; removes its hook when destroyed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/automation/script.h"
#include "engine/scene/world.h"

namespace engine {

class InputSystem;
class RenderSystem;

class ScriptRunner {
public:
    using HostHandler = std::function<void(const std::string& method, const std::optional<std::string>& argument)>;
    // The process-wide receiver of "host" lines.
    static void SetHostHandler(HostHandler handler);

    ScriptRunner(World& world, InputSystem& input, RenderSystem& render, Script script);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    bool Finished() const { return next_ >= script_.size() && !waiting_; }
    // Empty while every command did what it asked; otherwise "line N: " and what failed.
    const std::string& Failure() const { return *failure_; }

private:
    void Step();
    // Runs one command; false when the runner must stop for this frame.
    bool Run(const ScriptCommand& c);

    World& world_;
    InputSystem& input_;
    RenderSystem& render_;
    Script script_;
    double startTime_ = 0.0;
    size_t next_ = 0;
    World::HookId hook_ = 0;
    bool waiting_ = false;
    double untilTime_ = 0.0;
    long long untilFrame_ = 0;
    // Shared with the screenshot requests in flight, which may answer after the runner is gone.
    std::shared_ptr<std::string> failure_ = std::make_shared<std::string>();
};

}  // namespace engine
