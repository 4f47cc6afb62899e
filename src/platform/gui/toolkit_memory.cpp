#include "platform/gui/toolkit_memory.h"

#include <imgui.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/fs_pages.h"

namespace moss {
namespace {

// Buffers from this size on get their own huge-page block.
constexpr std::size_t kLargeBlock = std::size_t{1} << 20;
// Heap blocks up to this size stay with the process when freed.
constexpr int kKeptHeapBlock = 32 << 20;
// In front of every block: how many bytes were mapped, or 0 for the heap. 16 bytes keep the
// heap's alignment.
constexpr std::size_t kHeader = 16;

void* allocate(std::size_t size, void*) {
    if (size >= kLargeBlock) {
        const std::size_t bytes =
            (size + kHeader + HUGE_BLOCK_ALIGN - 1) / HUGE_BLOCK_ALIGN * HUGE_BLOCK_ALIGN;
        if (void* block = map_block(bytes)) {
            std::memcpy(block, &bytes, sizeof bytes);
            return static_cast<char*>(block) + kHeader;
        }
    }
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        return nullptr;
    }
    const std::size_t none = 0;
    std::memcpy(block, &none, sizeof none);
    return static_cast<char*>(block) + kHeader;
}

void release(void* ptr, void*) {
    if (ptr == nullptr) {
        return;
    }
    char* block = static_cast<char*>(ptr) - kHeader;
    std::size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    if (bytes != 0) {
        unmap_block(block, bytes);
    } else {
        std::free(block);
    }
}

}  // namespace

void use_toolkit_memory() {
    ImGui::SetAllocatorFunctions(allocate, release, nullptr);
    // A frame that lays out a folder of 100,000 children allocates and frees buffers of a few
    // megabytes (its children, its cells); the heap keeps such blocks, and up to this much free
    // memory at its top, instead of handing them back and faulting them in anew next frame.
    mallopt(M_MMAP_THRESHOLD, kKeptHeapBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kKeptHeapBlock);
}

}  // namespace moss
