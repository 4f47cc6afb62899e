// Large zeroed blocks for the node arena, backed by huge pages where the system allows: a tree
// of a million nodes then costs a few page faults instead of tens of thousands.
#pragma once

#include <cstddef>

namespace moss {

// A block of `bytes` (a multiple of HUGE_BLOCK_ALIGN works best), aligned for huge pages; nullptr
// when it cannot be mapped. Release it with unmap_block.
void* map_block(std::size_t bytes);
void unmap_block(void* block, std::size_t bytes);

inline constexpr std::size_t HUGE_BLOCK_ALIGN = std::size_t{2} << 20;

}  // namespace moss
