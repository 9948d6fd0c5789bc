#include "engine/platform/heap_trim.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::HeapTrim;

// The process's resident bytes, from the kernel's page counts.
size_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return read == 2 ? size_t(resident) * 4096 : 0;
}

// Blocks small enough for the heap proper (not a mapping of their own), each followed by a small
// block that is kept, so that freeing the large ones leaves holes in the middle of the heap that
// the heap's top cannot give back.
struct Holes {
    static constexpr size_t kBlock = 64 << 10;
    std::vector<std::unique_ptr<char[]>> freed, kept;
    explicit Holes(size_t bytes) {
        for (size_t made = 0; made < bytes; made += kBlock) {
            freed.emplace_back(new char[kBlock]);
            std::memset(freed.back().get(), 1, kBlock);  // resident
            kept.emplace_back(new char[64]);
        }
    }
};

// Runs a trim interval's frames; how many of them trimmed.
int Interval() {
    int trims = 0;
    for (int i = 0; i < HeapTrim::kInterval; ++i) trims += HeapTrim::AfterFrame();
    return trims;
}

TEST(HeapTrim, GivesTheFreedPagesInTheMiddleOfTheHeapBackOnceAfterALargeRelease) {
    if (HeapTrim::BytesInUse() == 0) GTEST_SKIP() << "this C library (or a sanitizer's allocator) has no heap trim";
    HeapTrim::Trim();
    Interval();  // the interval's count starts afresh from here
    Holes holes(16 << 20);
    EXPECT_EQ(Interval(), 0) << "nothing was freed yet";

    holes.freed.clear();
    size_t before = ResidentBytes();  // the holes are free but still resident
    EXPECT_EQ(Interval(), 1) << "one trim in the interval after 16 MiB were freed";
    size_t after = ResidentBytes();
    EXPECT_GE(before - std::min(before, after), size_t(12) << 20)
        << "resident " << before / 1024 << " KiB before the trim, " << after / 1024 << " KiB after";
    EXPECT_EQ(Interval(), 0) << "nothing more was freed: no second trim";
}

TEST(HeapTrim, ReleasesBelowTheThresholdAreLeftToTheAllocator) {
    if (HeapTrim::BytesInUse() == 0) GTEST_SKIP() << "this C library (or a sanitizer's allocator) has no heap trim";
    HeapTrim::Trim();
    Interval();
    Holes holes(HeapTrim::kRelease / 2);
    Interval();
    holes.freed.clear();
    EXPECT_EQ(Interval(), 0);
}

}  // namespace
