/*
 * Draws numbers, ranges and GUID texts from one shared 64-bit Mersenne Twister. Each draw advances
 * the same sequence, so adding, removing or reordering draws changes what later callers get.
 * DrawSeed and HashText32 stay outside that sequence.
 */
#include "engine/random/random.h"

#include <random>

namespace engine {
namespace {

struct RandomState {
    uint64_t seed = 1;
    // Matches the default seed above, so CurrentSeed() is true even before Seed is called.
    std::mt19937_64 engine{1};
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    State().seed = seed;
    State().engine.seed(seed);
}

uint64_t Random::CurrentSeed() { return State().seed; }

uint64_t Random::DrawSeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device();
}

float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(State().engine); }

float Random::Range(float min, float max) {
    // Written as a negation so that a NaN bound also returns min. This path takes no draw from the
    // engine.
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(State().engine);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes its upper bound: Range(3, 7) asks for 3 to 6.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(State().engine);
}

uint32_t Random::NextUInt32() { return uint32_t(State().engine()); }

std::string Random::NewGuid() { return NewGuidText(); }

GuidText Random::NewGuidText() {
    static const char* digits = "0123456789abcdef";
    GuidText out;
    size_t at = 0;
    uint64_t hi = State().engine(), lo = State().engine();
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out.chars_[at++] = '-';
        uint64_t word = i < 16 ? hi : lo;
        // Digits are taken from the lowest four bits upwards, so a first word ending in 0x2A
        // starts the text with "a2".
        out.chars_[at++] = digits[(word >> ((i % 16) * 4)) & 0xF];
    }
    return out;
}

int32_t HashText32(std::string_view text) {
    uint32_t h = 2166136261u;
    // Read as unsigned so that bytes from 0x80 up do not depend on whether char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return int32_t(h);
}

}  // namespace engine
