// HeapTrim: gives the pages of freed C-heap memory back to the system after a large release.
//
// The C library keeps what is freed for later allocations and hands pages back only from its
// heap's top. A level change frees textures, pictures and the old level's scene from the middle
// of the heap, and without a trim several MiB of freed pages stay resident for the rest of the
// run. AfterFrame, called once a frame by the frame loop, looks at the heap every kInterval
// frames: when the bytes in use have fallen by kRelease or more from the most seen since the
// last trim, it trims the heap (every wholly free page is given back; what is in use does not
// move). The look is a walk of the allocator's free lists (some microseconds), the trim a
// fraction of a millisecond, in one frame after such a release; neither allocates. The look
// comes every few frames: a level change frees and makes its pictures and scene within a few
// dozen frames, and looked at once a second the pages it freed stayed resident through the next
// level's first frames, where a long run's peak is.
//
// Where the C library has no such trim (or under the sanitizers, whose allocator keeps its own
// books), AfterFrame does nothing. Main thread only.
#pragma once

#include <cstddef>

namespace engine {

class HeapTrim {
public:
    static constexpr int kInterval = 5;
    static constexpr size_t kRelease = size_t(2) << 20;

    // Counts a frame; on every kInterval-th, trims when enough was freed. True when it trimmed.
    static bool AfterFrame();
    // The heap's bytes in use now, as the C library counts them (0 where it does not).
    static size_t BytesInUse();
    // Trims now: true when pages were given back.
    static bool Trim();
};

}  // namespace engine
