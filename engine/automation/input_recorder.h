// InputRecorder: writes the player's input as a script (script.h) that replays the session:
// each command the input system hears, preceded by "wait S" with the unscaled seconds since the
// previous one (or since the recorder was made, before the first frame). The file is written
// line by line as the player plays, so a crash loses nothing already played.
//
// Opening fails with a std::runtime_error naming the file. A later write that fails stops the
// recording and is kept as Error(); Close() reports it too, for the program to exit non-zero.
#pragma once

#include <string>

#include "engine/platform/output_file.h"

namespace engine {

class InputSystem;

class InputRecorder {
public:
    InputRecorder(InputSystem& input, const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void Record(const std::string& command);
    // Ends the recording; false when any of it could not be written.
    bool Close() { return file_.Close(); }
    // Empty while every line has been written.
    const std::string& Error() const { return file_.Error(); }

private:
    InputSystem& input_;
    OutputFile file_;
    double last_ = 0.0;
};

}  // namespace engine
