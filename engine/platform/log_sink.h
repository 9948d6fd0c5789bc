// LogSink: where the engine log's lines are shown on this platform — the system log on a phone
// (SDL's log, which Android's logcat shows under the tag "SDL/APP"), stderr on the desktop, the
// page's console in a browser (console.info, console.warn or console.error by level). One line a
// call, "[level] text" on the desktop and in a browser. Any thread.
#pragma once

#include <string_view>

namespace engine {

enum class LogSinkLevel { Info, Warning, Error };

void WriteLogLine(LogSinkLevel level, std::string_view levelName, std::string_view text);

}  // namespace engine
