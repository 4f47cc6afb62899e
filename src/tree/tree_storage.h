// Internal layout of a Tree; only the tree module and its collectors include this.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tree/tree.h"

namespace moss {

// One stored node: 72 bytes. Names live in the name arena, children lists and error texts in side
// tables, so a file costs one record plus its name bytes.
struct Tree::Record {
    std::uint64_t size;
    std::uint64_t disk_size;
    std::uint64_t file_count;
    std::uint64_t dir_count;
    std::uint64_t expected_children;  // valid with FLAG_EXPECTED
    std::uint64_t received_children;
    std::int64_t modified_ns;  // since the epoch; valid with FLAG_MODIFIED
    // name offset (38 bits) | name length (20 bits) | state (2 bits) | flags (4 bits)
    std::uint64_t packed;
    std::uint32_t parent;         // NO_LINK when absent
    std::uint32_t children_slot;  // NO_LINK when the node has no children list
};

namespace tree_layout {

inline constexpr std::uint32_t NO_LINK = 0xFFFF'FFFFu;
// Stands for any index outside every possible arena.
inline constexpr std::uint32_t FAR_LINK = 0xFFFF'FFFEu;

inline constexpr unsigned FLAG_BITS = 4;
inline constexpr unsigned STATE_BITS = 2;
inline constexpr unsigned LEN_BITS = 20;
inline constexpr std::uint64_t FLAG_DIR = 1;
inline constexpr std::uint64_t FLAG_MODIFIED = 2;
inline constexpr std::uint64_t FLAG_EXPECTED = 4;
inline constexpr std::uint64_t MAX_NAME_LEN = (std::uint64_t{1} << LEN_BITS) - 1;

inline constexpr unsigned CHUNK_SHIFT = 14;
inline constexpr std::uint64_t CHUNK_NODES = std::uint64_t{1} << CHUNK_SHIFT;
inline constexpr std::uint64_t CHUNK_MASK = CHUNK_NODES - 1;
// Name bytes come in chunks this big; a name never spans two.
inline constexpr std::uint64_t NAME_CHUNK = std::uint64_t{1} << LEN_BITS;

inline std::uint64_t flags_of(std::uint64_t packed) {
    return packed & ((1u << FLAG_BITS) - 1);
}
inline NodeState::Kind state_of(std::uint64_t packed) {
    return static_cast<NodeState::Kind>((packed >> FLAG_BITS) & 3u);
}
inline std::uint64_t name_len_of(std::uint64_t packed) {
    return (packed >> (FLAG_BITS + STATE_BITS)) & MAX_NAME_LEN;
}
inline std::uint64_t name_off_of(std::uint64_t packed) {
    return packed >> (FLAG_BITS + STATE_BITS + LEN_BITS);
}
inline std::uint64_t with_state(std::uint64_t packed, NodeState::Kind kind) {
    return (packed & ~(std::uint64_t{3} << FLAG_BITS)) |
           (static_cast<std::uint64_t>(kind) << FLAG_BITS);
}
inline std::uint64_t with_name(std::uint64_t packed, std::uint64_t off, std::uint64_t len) {
    const std::uint64_t low = packed & ((1u << (FLAG_BITS + STATE_BITS)) - 1);
    return low | (len << (FLAG_BITS + STATE_BITS)) | (off << (FLAG_BITS + STATE_BITS + LEN_BITS));
}

inline std::uint32_t to_link(NodeIndex index) {
    return index >= FAR_LINK ? FAR_LINK : static_cast<std::uint32_t>(index);
}

}  // namespace tree_layout

struct Tree::Storage {
    std::vector<std::unique_ptr<Record[]>> chunks;
    std::vector<std::unique_ptr<char[]>> name_chunks;
    std::uint64_t name_used = 0;  // bytes used in the last name chunk
    std::vector<std::vector<std::uint32_t>> child_lists;
    std::unordered_map<NodeIndex, std::string> errors;
};

inline Tree::Record& Tree::rec(NodeIndex index) {
    return storage_->chunks[index >> tree_layout::CHUNK_SHIFT][index & tree_layout::CHUNK_MASK];
}
inline const Tree::Record& Tree::rec(NodeIndex index) const {
    return storage_->chunks[index >> tree_layout::CHUNK_SHIFT][index & tree_layout::CHUNK_MASK];
}

}  // namespace moss
