// The game's run in a browser page (app/main.cpp calls it there in place of RunGame): the frame
// loop is driven by the browser's animation frames, one GameRun::Step a frame, and StartInBrowser
// returns at once, leaving the page's runtime alive. It also
// - turns the page's visibility change into the phone's background and foreground
//   (Lifecycle::PostSystemEvents) and runs one frame at once, so a level in play pauses, and
//   its sound, before the page stops drawing;
// - tells the page (web/page.js) when the first frame is drawn (the loading bar goes) and when
//   the run ends, with its status.
// Compiled only for the browser; the other builds see an empty file.
#pragma once

#ifdef __EMSCRIPTEN__
#include <functional>

#include "app/options.h"
#include "engine/automation/script.h"

// Throws as GameRun's constructor does; returns 0 once the loop is set up.
int StartInBrowser(const Options& options, engine::Script script, const std::function<void()>& installHost);
bool BrowserRunStarted();
// Module.gameEnded(status) of web/page.js: the loading bar goes; a failure shows what the game
// wrote to stderr.
void TellPageTheRunEnded(int status);
#endif
