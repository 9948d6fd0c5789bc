// The trace: JSON Lines, one event per line, appended as it happens. Every line has "f" (frame),
// "t" (unscaled seconds since start) and "ev" (its kind); the rest are the event's fields.
// Tests, tools and benchmarks read the trace instead of scraping the log.
//
// Writers test Enabled() first so that a run without a trace builds no event at all.
// The trace sits below every other engine folder: the frame clock hands it the stamp of each
// line (SetStamp) instead of the trace reading the clock.
// Every line is flushed as it is written. A write that fails (a full disk, a closed pipe) ends
// the trace: Enabled() turns false and Error() says what failed, for the program to report.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
public:
    // "-" writes to stdout. Returns false (and stays closed) when the file cannot be opened.
    static bool Open(const std::string& path);
    // False when closing, or any write since Open, failed.
    static bool Close();
    // Inline, one flag: hot paths (every message dispatch) ask it whatever the trace's state.
    static bool Enabled() { return s_open; }
    // Empty while the trace has been written in full; otherwise the file and the reason.
    static const std::string& Error();
    static void Write(std::string_view ev, const nlohmann::json& fields);
    // The "f" and "t" of the lines written from now on; the frame clock calls it as it advances.
    static void SetStamp(long long frame, double unscaledSeconds);

private:
    static inline bool s_open = false;  // whether the file is open; updated by every call that may change it
};

}  // namespace engine
