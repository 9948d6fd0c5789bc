// The object pool: objects of one size made one after the other lie side by side, a freed slot
// is the next one taken of its size, and no two live objects ever share memory.
#include "engine/scene/object_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "engine/scene/object.h"

namespace {

using engine::ObjectPool;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ObjectPool, ObjectsMadeInARowLieSideBySideInCreationOrder) {
    struct Case {
        std::size_t bytes;
        std::size_t slot;
        std::size_t alignment;  // a size of whole cache lines starts on one
    };
    const Case cases[] = {{1, 16, 16},    {16, 16, 16},   {17, 32, 16},
                          {64, 64, 64},   {168, 176, 16}, {192, 192, 64},
                          {288, 288, 16}, {320, 320, 64}, {ObjectPool::kLargest, 1024, 64}};
    for (const Case& c : cases) {
        ObjectPool pool;
        std::vector<void*> made;
        for (int i = 0; i < 8; ++i) made.push_back(pool.Allocate(c.bytes));
        for (size_t i = 1; i < made.size(); ++i)
            EXPECT_EQ(Address(made[i]) - Address(made[i - 1]), c.slot) << c.bytes << " bytes, object " << i;
        for (void* p : made) EXPECT_EQ(Address(p) % c.alignment, 0u) << c.bytes << " bytes";
        for (void* p : made) pool.Free(p, c.bytes);
    }
}

// Classes aligned to a cache line or less keep their alignment, pooled or not (a sanitizer
// build gives each object the global heap), also in a slot freed by an object of another class.
template <std::size_t Bytes, std::size_t Alignment>
struct alignas(Alignment) AlignedObject : engine::Object {
    std::byte payload[Bytes - sizeof(engine::Object)];
};

TEST(ObjectPool, ObjectsOfAnAlignedClassStartOnTheirAlignment) {
    struct Plain : engine::Object {
        std::byte payload[192 - sizeof(engine::Object)];
    };
    static_assert(sizeof(Plain) == 192);
    delete new Plain;  // a slot of the 192-byte size freed, which an aligned object takes next
    std::vector<std::unique_ptr<engine::Object>> made;
    auto check = [&](engine::Object* object, std::size_t alignment) {
        made.emplace_back(object);
        EXPECT_EQ(Address(object) % alignment, 0u) << sizeof(*object) << " bytes aligned to " << alignment;
    };
    for (int i = 0; i < 4; ++i) {
        check(new AlignedObject<64, 64>, 64);
        check(new AlignedObject<192, 64>, 64);
        check(new AlignedObject<320, 64>, 64);
        check(new AlignedObject<128, 32>, 32);
        check(new AlignedObject<256, 128>, 128);  // past a line: the global heap
    }
}

TEST(ObjectPool, AFreedSlotIsTheNextTakenOfItsSizeOnly) {
    ObjectPool pool;
    void* a = pool.Allocate(100);
    void* b = pool.Allocate(100);
    void* other = pool.Allocate(40);
    pool.Free(a, 100);
    EXPECT_NE(pool.Allocate(40), a) << "a slot of another size is never handed out";
    EXPECT_EQ(pool.Allocate(112), a) << "sizes that round to the same slot share it";
    pool.Free(b, 100);
    pool.Free(a, 112);
    EXPECT_EQ(pool.Allocate(100), a) << "the slot freed last comes first";
    EXPECT_EQ(pool.Allocate(100), b);
    pool.Free(other, 40);
}

TEST(ObjectPool, LargeObjectsGoToTheHeapAndManySmallOnesFillNewBlocks) {
    ObjectPool pool;
    void* large = pool.Allocate(ObjectPool::kLargest + 1);
    EXPECT_EQ(pool.Blocks(), 0u) << "an object past the largest slot takes no block";
    std::memset(large, 0xab, ObjectPool::kLargest + 1);
    pool.Free(large, ObjectPool::kLargest + 1);

    // Three blocks' worth of 200-byte objects, each written with its own number: none overlaps.
    const size_t count = 3 * ObjectPool::kBlockBytes / 208;
    std::vector<unsigned char*> made;
    for (size_t i = 0; i < count; ++i) {
        auto* p = static_cast<unsigned char*>(pool.Allocate(200));
        std::memset(p, int(i % 251), 200);
        made.push_back(p);
    }
    EXPECT_GE(pool.Blocks(), 3u);
    std::set<unsigned char*> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i)
        ASSERT_TRUE(std::all_of(made[i], made[i] + 200, [&](unsigned char v) { return v == i % 251; }))
            << "object " << i << " was overwritten";
    for (unsigned char* p : made) pool.Free(p, 200);
}

}  // namespace
