// InputRecorder: writes the player's input as a script (script.h) that replays the session:
// each command the input system hears, preceded by "wait S" with the unscaled seconds since the
// previous one (or since the recorder was made, before the first frame). The file is written line by line as the player
// plays, so a crash loses nothing already played. Open fails with a std::runtime_error naming the file.
#pragma once

#include <cstdio>
#include <string>

namespace engine {

class InputSystem;

class InputRecorder {
public:
    InputRecorder(InputSystem& input, const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void Record(const std::string& command);

private:
    InputSystem& input_;
    std::FILE* file_ = nullptr;
    double last_ = 0.0;
};

}  // namespace engine
