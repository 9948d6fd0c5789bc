/*
 * Writes one log line through the output of the build's platform, picked by the preprocessor, so
 * each build compiles a single branch.
 */
#include "engine/platform/log_sink.h"

#include <SDL.h>

#include <cstdio>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <string>
#endif

namespace engine {

void WriteLogLine(LogSinkLevel level, std::string_view levelName, std::string_view text) {
#ifdef __ANDROID__
    (void)levelName;
    SDL_LogPriority priority = level == LogSinkLevel::Info      ? SDL_LOG_PRIORITY_INFO
                               : level == LogSinkLevel::Warning ? SDL_LOG_PRIORITY_WARN
                                                                : SDL_LOG_PRIORITY_ERROR;
    // The text goes in as an argument, so a '%' in it prints as is; the explicit length is needed
    // because a string_view need not end in a zero.
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%.*s", int(text.size()), text.data());
#elif defined(__EMSCRIPTEN__)
    int flags = EM_LOG_CONSOLE | (level == LogSinkLevel::Warning ? EM_LOG_WARN
                                  : level == LogSinkLevel::Error ? EM_LOG_ERROR
                                                                 : EM_LOG_INFO);
    // The copy supplies the terminating zero that %s relies on.
    std::string line = "[" + std::string(levelName) + "] " + std::string(text);
    emscripten_log(flags, "%s", line.c_str());
#else
    (void)level;
    std::fprintf(stderr, "[%.*s] %.*s\n", int(levelName.size()), levelName.data(), int(text.size()), text.data());
#endif
}

}  // namespace engine
