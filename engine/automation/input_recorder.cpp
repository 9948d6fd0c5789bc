#include "engine/automation/input_recorder.h"

#include <stdexcept>

#include "engine/input/input_system.h"
#include "engine/time/time.h"

namespace engine {

InputRecorder::InputRecorder(InputSystem& input, const std::string& path) : input_(input) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw std::runtime_error("cannot write the recording to '" + path + "'");
    std::fputs("# recorded input\n", file_);
    std::fflush(file_);
    last_ = Time::UnscaledTime();
    input_.SetListener([this](const std::string& command) { Record(command); });
}

InputRecorder::~InputRecorder() {
    input_.SetListener(nullptr);
    std::fclose(file_);
}

void InputRecorder::Record(const std::string& command) {
    double now = Time::UnscaledTime();
    if (now - last_ >= 0.0005) std::fprintf(file_, "wait %.3f\n", now - last_);
    last_ = now;
    std::fprintf(file_, "%s\n", command.c_str());
    std::fflush(file_);
}

}  // namespace engine
