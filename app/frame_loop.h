// The game's run, shared by every entry point (app/main.cpp on the desktop, app/android_main.cpp
// on a phone): seeds the random source, opens the trace, the video and sound outputs, sets up
// the world with its render, GUI, input, script and bot passes, installs the host (through
// `installHost`, before the first scene, which reads the host's platform as it starts), loads
// the first scene and runs frames until the options' limit or a quit. Returns the exit status;
// a failure to open an output is thrown as std::runtime_error.
#pragma once

#include <functional>

#include "app/options.h"
#include "engine/automation/script.h"

int RunGame(const Options& options, engine::Script script, const std::function<void()>& installHost);
