// The game's run, shared by every entry point (app/main.cpp on the desktop, app/android_main.cpp
// on a phone, app/web_main.cpp in a browser).
//
// GameRun's constructor seeds the random source, opens the trace, the video and sound outputs,
// sets up the world with its render, GUI, input, script and bot passes, installs the host
// (through `installHost`, before the first scene, which reads the host's platform as it starts)
// and loads the first scene. Step() runs one frame and says whether the run goes on (false once
// the options' limit, a quit or a failed output ends it); Finish() closes everything in order and
// returns the exit status. A blocking loop (RunGame) calls Step until it is false; the browser
// calls it from its animation frames. A failure to open an output is thrown as
// std::runtime_error from the constructor. A run dropped without Finish (a throw from Step)
// writes no "quit" event. Main thread only; Step is not re-entrant.
#pragma once

#include <functional>
#include <memory>

#include "app/options.h"
#include "engine/automation/script.h"

class GameRun {
public:
    GameRun(const Options& options, engine::Script script, const std::function<void()>& installHost);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool Step();
    // Idempotent: the status of the first call is kept.
    int Finish();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The whole run in one call: GameRun, Step until it ends, Finish.
int RunGame(const Options& options, engine::Script script, const std::function<void()>& installHost);
