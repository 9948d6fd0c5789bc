// Feeds arbitrary bytes to the script reader: it must never crash, and whatever it accepts must
// hold what the runner relies on — lines in order, waits and taps finite and not negative, sizes
// within the screen's limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "engine/automation/script.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = engine::ParseScript(text);
    if (auto* error = std::get_if<engine::ScriptError>(&parsed)) {
        Require(error->line >= 1 && !error->message.empty());
        return 0;
    }
    int line = 0;
    for (const engine::ScriptCommand& c : std::get<engine::Script>(parsed)) {
        Require(c.line > line);
        line = c.line;
        Require(std::isfinite(c.seconds) && c.seconds >= 0 && c.frames >= 0);
        Require(std::isfinite(c.x) && std::isfinite(c.y));
        using Kind = engine::ScriptCommand::Kind;
        if (c.kind == Kind::Click || c.kind == Kind::Key || c.kind == Kind::Host || c.kind == Kind::Screenshot)
            Require(!c.name.empty());
        if (c.kind == Kind::Resize) Require(c.width >= 16 && c.width <= 8192 && c.height >= 16 && c.height <= 8192);
    }
    return 0;
}
