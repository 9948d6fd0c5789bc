#include "engine/trace/trace.h"

#include <cstdio>

namespace engine {
namespace {

struct TraceState {
    std::FILE* file = nullptr;
    bool ownsFile = false;
    long long frame = 0;
    double unscaledSeconds = 0.0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    TraceState& s = State();
    if (path == "-") {
        s.file = stdout;
        s.ownsFile = false;
    } else {
        s.file = std::fopen(path.c_str(), "w");
        s.ownsFile = s.file != nullptr;
    }
    return s.file != nullptr;
}

void Trace::Close() {
    TraceState& s = State();
    if (s.file && s.ownsFile) std::fclose(s.file);
    else if (s.file) std::fflush(s.file);
    s.file = nullptr;
    s.ownsFile = false;
}

void Trace::SetStamp(long long frame, double unscaledSeconds) {
    State().frame = frame;
    State().unscaledSeconds = unscaledSeconds;
}

bool Trace::Enabled() { return State().file != nullptr; }

void Trace::Write(std::string_view ev, const nlohmann::json& fields) {
    TraceState& s = State();
    if (!s.file) return;
    nlohmann::ordered_json line;
    line["f"] = s.frame;
    line["t"] = s.unscaledSeconds;
    line["ev"] = ev;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Replace invalid UTF-8 rather than throwing: a log text may come from anywhere.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fflush(s.file);
}

}  // namespace engine
