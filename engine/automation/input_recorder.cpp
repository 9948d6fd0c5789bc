/*
 * Hooks into the input system and writes each command it hears as a script line, after a wait line
 * when time has passed.
 */
#include "engine/automation/input_recorder.h"

#include <cstdio>
#include <stdexcept>

#include "engine/input/input_system.h"
#include "engine/time/time.h"

namespace engine {

InputRecorder::InputRecorder(InputSystem& input, const std::string& path) : input_(input) {
    if (!file_.Open(path) || !file_.Write("# recorded input\n"))
        throw std::runtime_error("cannot write the recording: " + file_.Error());
    last_ = Time::UnscaledTime();
    input_.SetListener([this](const std::string& command) { Record(command); });
}

// The listener captures this, so it must be detached before the object goes.
InputRecorder::~InputRecorder() { input_.SetListener(nullptr); }

void InputRecorder::Record(const std::string& command) {
    double now = Time::UnscaledTime();
    std::string lines;
    // Waits are written in milliseconds; a shorter gap would print as 0.000.
    if (now - last_ >= 0.0005) {
        char wait[64];
        std::snprintf(wait, sizeof wait, "wait %.3f\n", now - last_);
        lines = wait;
    }
    last_ = now;
    lines += command + "\n";
    file_.Write(lines);
}

}  // namespace engine
