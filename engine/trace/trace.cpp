#include "engine/trace/trace.h"

#include "engine/platform/output_file.h"
#include "engine/time/time.h"

namespace engine {
namespace {

OutputFile& File() {
    static OutputFile file;
    return file;
}

}  // namespace

bool Trace::Open(const std::string& path) { return File().Open(path); }

bool Trace::Close() { return File().Close(); }

bool Trace::Enabled() { return File().IsOpen(); }

const std::string& Trace::Error() { return File().Error(); }

void Trace::Write(std::string_view ev, const nlohmann::json& fields) {
    if (!File().IsOpen()) return;
    nlohmann::ordered_json line;
    line["f"] = Time::FrameCount();
    line["t"] = Time::UnscaledTime();
    line["ev"] = ev;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Replace invalid UTF-8 rather than throwing: a log text may come from anywhere.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    File().Write(text);
}

}  // namespace engine
