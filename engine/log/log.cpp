/*
 * Passes each message to the trace, the echoed log line and the subscribers. The functions for the
 * single levels all lead to Write, which decides who gets it. Switching the log off silences the
 * echo and the subscribers, but an enabled trace still records the message, marked as not shown.
 * Subscribers are held weakly, so one leaves when its handle goes.
 */
#include "engine/log/log.h"

#include <vector>

#include "engine/platform/log_sink.h"
#include "engine/platform/stack_trace.h"
#include "engine/trace/trace.h"

namespace engine {
namespace {

using Listener = std::function<void(const LogMessage&)>;

struct LogState {
    bool enabled = true;
    bool echo = true;
    std::vector<std::weak_ptr<Listener>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        // Error, Exception and Assert share this name; a listener can still tell them apart by the
        // message's level.
        default: return "error";
    }
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (Trace::Enabled()) {
        Trace::Write("log", {{"level", LogLevelName(level)}, {"text", std::string(text)}, {"shown", s.enabled}});
    }
    if (!s.enabled) return;
    if (s.echo) {
        LogSinkLevel sink = level == LogLevel::Info      ? LogSinkLevel::Info
                            : level == LogLevel::Warning ? LogSinkLevel::Warning
                                                         : LogSinkLevel::Error;
        WriteLogLine(sink, LogLevelName(level), text);
    }
    // Leaves before the text is copied and a stack trace taken, which only listeners need.
    if (s.listeners.empty()) return;

    // Info messages carry an empty stack trace, so frequent ones stay cheap.
    LogMessage message{level, std::string(text), level == LogLevel::Info ? std::string() : CaptureStackTrace(1)};
    // A listener may subscribe or unsubscribe while being told: walk a snapshot.
    std::vector<std::shared_ptr<Listener>> live;
    for (auto& weak : s.listeners)
        if (auto l = weak.lock()) live.push_back(std::move(l));
    // Done before the calls, while no loop is walking the list.
    std::erase_if(s.listeners, [](const auto& w) { return w.expired(); });
    for (auto& l : live) (*l)(message);
}

// Mirrors the tests in Write, so a caller can skip building a text that nobody would get. True
// with the log off as long as the trace is on.
bool Log::Wanted() { return State().enabled || Trace::Enabled(); }

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }
void Log::Assert(bool condition, std::string_view text) {
    // A false condition is only logged; the program goes on.
    if (!condition) Write(LogLevel::Assert, text);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

LogSubscription Log::Subscribe(std::function<void(const LogMessage&)> listener) {
    auto shared = std::make_shared<Listener>(std::move(listener));
    State().listeners.push_back(shared);
    // This handle takes over the only strong pointer, so the listener lives as long as the handle
    // does.
    return LogSubscription(shared);
}

}  // namespace engine
