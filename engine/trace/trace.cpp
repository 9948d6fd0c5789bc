#include "engine/trace/trace.h"

#include "engine/platform/output_file.h"

namespace engine {
namespace {

struct TraceState {
    OutputFile file;
    // Put before each line: in a browser the standard output is the page's console, shared with
    // the log, and a trace written there ("-") is told apart by "trace: " (docs/web.md).
    std::string linePrefix;
    long long frame = 0;
    double unscaledSeconds = 0.0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

}  // namespace

bool Trace::Open(const std::string& path) {
#ifdef __EMSCRIPTEN__
    State().linePrefix = path == "-" ? "trace: " : "";
#endif
    bool opened = State().file.Open(path);
    s_open = State().file.IsOpen();
    return opened;
}

bool Trace::Close() {
    bool closed = State().file.Close();
    s_open = State().file.IsOpen();
    return closed;
}

void Trace::SetStamp(long long frame, double unscaledSeconds) {
    State().frame = frame;
    State().unscaledSeconds = unscaledSeconds;
}

const std::string& Trace::Error() { return State().file.Error(); }

void Trace::Write(std::string_view ev, const nlohmann::json& fields) {
    TraceState& s = State();
    if (!s.file.IsOpen()) return;
    nlohmann::ordered_json line;
    line["f"] = s.frame;
    line["t"] = s.unscaledSeconds;
    line["ev"] = ev;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Replace invalid UTF-8 rather than throwing: a log text may come from anywhere.
    std::string text = s.linePrefix + line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    s.file.Write(text);
    s_open = s.file.IsOpen();
}

}  // namespace engine
