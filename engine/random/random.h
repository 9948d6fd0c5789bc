// The one random source of the game. Every draw goes through it, so a run is reproducible from
// its seed (the trace's start line records the seed).
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    static uint64_t DrawSeed();  // a fresh seed from the operating system

    static float Value();                         // uniform in [0, 1)
    static float Range(float min, float max);     // uniform in [min, max)
    static int Range(int min, int maxExclusive);  // uniform in [min, maxExclusive); min when empty
    static uint32_t NextUInt32();

    // 36 characters: lowercase hexadecimal digits in groups of 8-4-4-4-12 joined by hyphens.
    static std::string NewGuid();
};

// A 32-bit hash of a text (FNV-1a); stable across runs and platforms.
int32_t HashText32(const std::string& text);

}  // namespace engine
