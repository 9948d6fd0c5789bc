#include "engine/tasks/frame_pool.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

// A freed frame holds the link to the next free one of its size.
struct FreeFrame {
    FreeFrame* next;
};

struct SizeList {
    std::size_t size = 0;  // 0: unused
    FreeFrame* free = nullptr;
};

constexpr std::size_t kSizes = 32;  // distinct task frame sizes the game has are far fewer

std::array<SizeList, kSizes>& Lists() {
    static std::array<SizeList, kSizes> lists;
    return lists;
}

// The list for frames of `size`, made when there is room; nullptr when every slot is taken.
SizeList* ListFor(std::size_t size) {
    for (SizeList& list : Lists()) {
        if (list.size == size) return &list;
        if (list.size == 0) {
            list.size = size;
            return &list;
        }
    }
    return nullptr;
}

}  // namespace

void* FramePool::Take(std::size_t size) {
    if (SizeList* list = ListFor(size); list && list->free) {
        FreeFrame* frame = list->free;
        list->free = frame->next;
        return frame;
    }
    return ::operator new(size < sizeof(FreeFrame) ? sizeof(FreeFrame) : size);
}

void FramePool::Give(void* frame, std::size_t size) noexcept {
    SizeList* list = ListFor(size);
    if (!list) {
        ::operator delete(frame);
        return;
    }
    list->free = new (frame) FreeFrame{list->free};
}

}  // namespace engine::detail
