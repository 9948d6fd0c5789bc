/*
 * Plays a script from a hook in the world's Input phase, holding its place in next_ between
 * frames. Step runs commands through Run until one ends the frame's work. A wait blocks nothing:
 * it is kept as waiting_ with a time and a frame limit, which Step tests again each frame. The
 * host handler is shared by the whole process, while failure_ is shared with screenshot callbacks
 * and stops the loop once it holds text.
 */
#include "engine/automation/script_runner.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "engine/gui/gui_pass.h"
#include "engine/trace/trace.h"
#include "engine/input/input_system.h"
#include "engine/input/lifecycle.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/render/render_system.h"
#include "engine/render/video_output.h"
#include "engine/time/time.h"
#include "engine/trace/trace.h"
#include "engine/ui/button.h"

namespace engine {
namespace {

// Built on first use, so a handler can be installed before any runner exists. Until then it is an
// empty function, which Run tests for.
ScriptRunner::HostHandler& Host() {
    static ScriptRunner::HostHandler handler;
    return handler;
}

nlohmann::json NameOrNull(const SceneObject* object) {
    return object ? nlohmann::json(object->Name()) : nlohmann::json(nullptr);
}

// The caller chooses what "button" holds: a click passes the name it asked for, even when no such
// button was found, while tap and key pass the owner of the button reached, or null.
void TraceClick(const ScriptCommand& c, const TapResult& r, const nlohmann::json& button) {
    if (!Trace::Enabled()) return;
    nlohmann::json fields{{"button", button}, {"hit", NameOrNull(r.hit)}, {"line", c.line}, {"clicked", r.clicked}};
    if (c.kind == ScriptCommand::Kind::Key) fields["key"] = c.name;
    Trace::Write("click", fields);
}

}  // namespace

void ScriptRunner::SetHostHandler(HostHandler handler) { Host() = std::move(handler); }

ScriptRunner::ScriptRunner(World& world, InputSystem& input, RenderSystem& render, Script script)
    : world_(world), input_(input), render_(render), script_(std::move(script)), startTime_(Time::UnscaledTime()) {
    hook_ = world_.AddFrameHook(FramePhase::Input, [this] { Step(); });
}

// The hook captures this, so it must go before the object does; the world must therefore outlive
// the runner.
ScriptRunner::~ScriptRunner() { world_.RemoveFrameHook(hook_); }

void ScriptRunner::Step() {
    // A tap the GUI took plays over a few frames; the script goes on once it is done.
    if (GuiPass* gui = GuiPass::Current(); gui && gui->TapPending()) return;
    // Tested again before each command, so nothing after a quit or a recorded failure runs, even
    // in the same frame.
    while (!world_.QuitRequested() && failure_->empty()) {
        if (waiting_) {
            // The tolerance absorbs rounding in the sum: 0.1 + 0.2 gives 0.30000000000000004,
            // which a clock reading 0.3 would otherwise miss by one frame.
            bool timeUp = Time::UnscaledTime() >= untilTime_ - 1e-9;
            bool framesUp = Time::FrameCount() >= untilFrame_;
            // Both limits must have passed. Each kind of wait sets the other's limit to 0, so only
            // its own holds the script back.
            if (!timeUp || !framesUp) return;
            waiting_ = false;
        }
        if (next_ >= script_.size()) return;
        // next_ moves on before the command runs, so inside Run a value of 1 means the script's
        // first command.
        const ScriptCommand& c = script_[next_++];
        // A wait is checked at once (a zero wait passes); other stops end this frame's work.
        if (!Run(c) && !waiting_) return;
    }
}

// True lets Step go straight on to the next command. False ends the frame, except after a wait,
// where waiting_ sends Step round again to test the limits.
bool ScriptRunner::Run(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
        case Kind::Wait:
            waiting_ = true;
            // Counted from now; a wait before any command ran counts from when the runner began,
            // which is how the recorder measures the player's first input.
            untilTime_ = (next_ == 1 ? startTime_ : Time::UnscaledTime()) + c.seconds;
            untilFrame_ = 0;
            return false;
        case Kind::WaitFrames:
            // At frame 10, "wait-frames 3" sets untilFrame_ to 13; "wait-frames 0" sets it to 10
            // and passes at once.
            waiting_ = true;
            untilTime_ = 0.0;
            // A wait longer than any run can last waits for ever rather than wrapping round.
            untilFrame_ =
                Time::FrameCount() + std::min(c.frames, std::numeric_limits<long long>::max() - Time::FrameCount());
            return false;
        case Kind::Click: {
            Button* button = EventSystem::FindButton(c.name);
            TapResult r;
            // A missing button is only a warning: the click is still traced, failure_ stays empty
            // and the script goes on.
            if (!button)
                Log::Warning("script line " + std::to_string(c.line) + ": no active button named '" + c.name + "'");
            else r = input_.Tap(EventSystem::CenterOf(*button));
            TraceClick(c, r, c.name);
            return true;
        }
        case Kind::Tap: {
            // The GUI is asked first, and the input system gets the tap only if the GUI declines
            // it. After a taken tap, Step returns early until the queued pointer steps have been
            // played.
            if (GuiPass* gui = GuiPass::Current(); gui && gui->Tap({c.x, c.y})) {
                if (Trace::Enabled())
                    Trace::Write(
                        "click",
                        {{"button", nullptr}, {"hit", nullptr}, {"line", c.line}, {"clicked", false}, {"gui", true}});
                return false;
            }
            TapResult r = input_.Tap({c.x, c.y});
            TraceClick(c, r, NameOrNull(r.button ? &r.button->Owner() : nullptr));
            return true;
        }
        case Kind::Key: {
            TapResult r = input_.PressKey(c.name);
            TraceClick(c, r, NameOrNull(r.button ? &r.button->Owner() : nullptr));
            return true;
        }
        case Kind::Host:
            // Calling an empty std::function would throw, so a missing handler is caught here and
            // logged with its line.
            if (!Host()) {
                Log::Error("script line " + std::to_string(c.line) + ": host " + c.name +
                           ": no host bridge takes messages in this run");
                return true;
            }
            GuardedCall([&] { Host()(c.name, c.argument); },
                        [&] { return "script line " + std::to_string(c.line) + ": host " + c.name; });
            return true;
        case Kind::Screenshot:
            // A picture the script asked for and did not get makes the run untrue: it stops here.
            render_.RequestScreenshot(c.name, [failure = std::weak_ptr<std::string>(failure_), &world = world_,
                                               line = c.line](const std::string& error) {
                // The lock fails once the runner is gone, and a late error is then dropped without
                // touching world. An empty error means success, and the first failure recorded is
                // kept.
                auto f = failure.lock();
                if (error.empty() || !f || !f->empty()) return;
                *f = "line " + std::to_string(line) + ": " + error;
                world.RequestQuit("script error");
            });
            return false;
        case Kind::Resize:
            render_.Output().Resize(c.width, c.height);
            if (Trace::Enabled()) Trace::Write("resize", {{"size", {c.width, c.height}}, {"line", c.line}});
            return true;
        case Kind::Background:
        case Kind::Foreground:
            // Stopping here keeps the next line out of this frame, in which the event has not been
            // delivered yet.
            Lifecycle::PostSystemEvents(c.kind == Kind::Background ? LifecycleEvent::Background
                                                                   : LifecycleEvent::Foreground);
            return false;
        case Kind::Quit: world_.RequestQuit("script"); return false;
    }
    return true;
}

}  // namespace engine
