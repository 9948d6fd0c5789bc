// The engine log: one process-wide channel with levels, an enabled switch and a notification.
//
// - While enabled, every line goes to the platform's log (stderr on the desktop: "[info] text";
//   the system log on a phone) and is delivered to subscribers.
// - While disabled nothing is printed or delivered; the trace still records the call with
//   "shown": false, so tests and tools can see what a silenced build would have said.
// - Warnings and errors carry a stack trace where the platform provides one.
// - Subscriptions undo themselves when their handle goes out of scope.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception, Assert };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error" (exception, assert: "error")

struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string stackTrace;
};

class LogSubscription {
public:
    LogSubscription() = default;
    explicit LogSubscription(std::shared_ptr<void> token) : token_(std::move(token)) {}
    void Reset() { token_.reset(); }

private:
    std::shared_ptr<void> token_;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(const std::exception& e);
    static void Assert(bool condition, std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Whether a line would go anywhere (the log is on, or the trace takes "log" events). A caller
    // that builds a line's text asks first, so a line nobody reads costs no string.
    static bool Wanted();

    // Shows lines in the platform's log while enabled; tests switch it off to keep their output
    // readable.
    static void SetEchoToStderr(bool echo);

    [[nodiscard]] static LogSubscription Subscribe(std::function<void(const LogMessage&)> listener);
};

}  // namespace engine
