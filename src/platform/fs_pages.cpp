#include "platform/fs_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace moss {

void* map_block(std::size_t bytes) {
    // Over-map, then trim to an aligned start so the block can use whole huge pages.
    const std::size_t span = bytes + HUGE_BLOCK_ALIGN;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + HUGE_BLOCK_ALIGN - 1) & ~(HUGE_BLOCK_ALIGN - 1);
    if (aligned > start) {
        munmap(raw, aligned - start);
    }
    const std::uintptr_t end = start + span;
    if (end > aligned + bytes) {
        munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    }
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, bytes, MADV_HUGEPAGE);  // advice only: plain pages work too
    return block;
}

void unmap_block(void* block, std::size_t bytes) {
    if (block != nullptr) {
        munmap(block, bytes);
    }
}

}  // namespace moss
