// Feeds arbitrary arguments to the command-line parser (the bytes split at NUL into arguments):
// it must never crash, and whatever it accepts must lie within the ranges the program relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "app/options.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back() += char(data[i]);
    }
    auto parsed = ParseOptions(args);
    if (auto* error = std::get_if<ParseError>(&parsed)) {
        Require(!error->message.empty());
        return 0;
    }
    const Options& o = std::get<Options>(parsed);
    Require(o.fps >= 1 && o.fps <= 1000);
    Require(o.width >= 16 && o.width <= 8192 && o.height >= 16 && o.height <= 8192);
    Require(!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0));
    Require(!o.frames || *o.frames >= 0);
    for (const std::string& root : o.resources) Require(!root.empty());
    return 0;
}
