// The one random source of the game. Every draw goes through it, so a run is reproducible from
// its seed (the trace's start line records the seed).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The text of a GUID held in place: making, copying and comparing one never allocates.
class GuidText {
public:
    std::string_view View() const { return {chars_.data(), chars_.size()}; }
    operator std::string_view() const { return View(); }          // NOLINT: implicit by design
    operator std::string() const { return std::string(View()); }  // NOLINT: where a caller keeps the text
    friend bool operator==(const GuidText& a, const GuidText& b) = default;

private:
    friend class Random;
    std::array<char, 36> chars_{};
};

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
    static GuidText NewGuidText();  // the same draw, without a heap string
};

// A 32-bit hash of a text (FNV-1a); stable across runs and platforms.
int32_t HashText32(std::string_view text);

}  // namespace engine
