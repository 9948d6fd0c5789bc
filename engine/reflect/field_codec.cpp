/*
 * Reads colours from JSON and single floats out of JSON arrays, and words what was found for error
 * messages. Array items pass through FloatAt, which puts the item's index in front of a range
 * error. A colour is assigned only after its whole input has been checked, so a failed load leaves
 * the old value.
 */
#include "engine/reflect/field_codec.h"

#include <cstdlib>

namespace engine {

std::string JsonTypeName(const Json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a boolean";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    return "an object";
}

float detail::FloatAt(const Json& array, size_t i) {
    const Json& item = array[i];
    if (!item.is_number()) throw ContentError("expected a number at [" + std::to_string(i) + "]");
    float value = 0;
    PlainContext ctx;
    try {
        // The float codec does the range check, so 1e39 is an error here too instead of infinity.
        FieldCodec<float>::Load(value, item, ctx);
    } catch (const ContentError& e) {
        throw ContentError("[" + std::to_string(i) + "]: " + e.what());
    }
    return value;
}

void FieldCodec<Color>::Load(Color& c, const Json& j, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // strtol would stop quietly at a bad digit, so the digits are checked before any is
        // converted.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // "#ff8000" gives 255, 128 and 0, hence about (1, 0.502, 0) with alpha 1.
            auto byte = [&](size_t at) { return float(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
            c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
            return;
        }
        throw ContentError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw ContentError("expected a colour [r, g, b] or [r, g, b, a], found " + JsonTypeName(j));
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) f[i] = detail::FloatAt(j, i);
    c = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
