// Internal layout of a Tree; only the tree module and its collectors include this.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tree/tree.h"

namespace moss {

// One stored node: 64 bytes, so a 2 MiB block holds exactly 32768. Names live in the name arena,
// children lists and error texts in side tables, so a file costs one record plus its name bytes.
struct Tree::Record {
    std::uint64_t size;
    std::uint64_t disk_size;
    std::uint64_t file_count;
    std::uint64_t dir_count;
    std::int64_t modified_ns;  // since the epoch; valid with FLAG_MODIFIED
    // name offset (38 bits) | name length (20 bits) | state (2 bits) | flags (4 bits)
    std::uint64_t packed;
    // Child counts; BIG_COUNT means the value lives in the side table (no folder has that many).
    std::uint32_t expected_children;  // valid with FLAG_EXPECTED
    std::uint32_t received_children;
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

inline constexpr std::uint32_t BIG_COUNT = 0xFFFF'FFFFu;

inline constexpr unsigned CHUNK_SHIFT = 15;
inline constexpr std::uint64_t CHUNK_NODES = std::uint64_t{1} << CHUNK_SHIFT;
inline constexpr std::uint64_t CHUNK_MASK = CHUNK_NODES - 1;
// Name bytes come in chunks this big; a name never spans two.
inline constexpr std::uint64_t NAME_CHUNK = std::uint64_t{2} << LEN_BITS;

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

// A zeroed block of memory, huge-page backed when possible (see platform/fs_pages.h).
class MappedBlock {
  public:
    explicit MappedBlock(std::size_t bytes);
    MappedBlock(MappedBlock&& other) noexcept
        : data_(other.data_), bytes_(other.bytes_), mapped_(other.mapped_) {
        other.data_ = nullptr;
    }
    MappedBlock& operator=(MappedBlock&&) = delete;
    MappedBlock(const MappedBlock&) = delete;
    ~MappedBlock();

    char* data() const { return data_; }

  private:
    char* data_ = nullptr;
    std::size_t bytes_ = 0;
    bool mapped_ = false;
};

struct Tree::Storage {
    std::vector<MappedBlock> chunks;       // CHUNK_NODES records each
    std::vector<MappedBlock> name_chunks;  // NAME_CHUNK bytes each
    std::uint64_t name_used = 0;           // bytes used in the last name chunk
    std::uint64_t names_read = 0;          // arena offset that take_unread_names has reached
    // A deque: growing it never moves (and so never re-faults) the lists already there.
    std::deque<std::vector<std::uint32_t>> child_lists;
    std::unordered_map<NodeIndex, std::string> errors;
    std::unordered_map<NodeIndex, std::uint64_t> big_expected;
    std::unordered_map<NodeIndex, std::uint64_t> big_received;

    std::uint64_t expected(NodeIndex index, const Record& r) const {
        return r.expected_children == tree_layout::BIG_COUNT ? big_expected.at(index)
                                                             : r.expected_children;
    }
    std::uint64_t received(NodeIndex index, const Record& r) const {
        return r.received_children == tree_layout::BIG_COUNT ? big_received.at(index)
                                                             : r.received_children;
    }
    void set_expected(NodeIndex index, Record& r, std::uint64_t value) {
        set_count(big_expected, index, r.expected_children, value);
    }
    void set_received(NodeIndex index, Record& r, std::uint64_t value) {
        set_count(big_received, index, r.received_children, value);
    }
    static void set_count(std::unordered_map<NodeIndex, std::uint64_t>& big, NodeIndex index,
                          std::uint32_t& field, std::uint64_t value) {
        big.erase(index);
        if (value >= tree_layout::BIG_COUNT) {
            big[index] = value;
            field = tree_layout::BIG_COUNT;
        } else {
            field = static_cast<std::uint32_t>(value);
        }
    }
    // Forgets any side values of a node that is being replaced.
    void forget_big(NodeIndex index, const Record& r) {
        if (r.expected_children == tree_layout::BIG_COUNT) {
            big_expected.erase(index);
        }
        if (r.received_children == tree_layout::BIG_COUNT) {
            big_received.erase(index);
        }
    }
};

inline Tree::Record& Tree::rec(NodeIndex index) {
    return reinterpret_cast<Record*>(storage_->chunks[index >> tree_layout::CHUNK_SHIFT]
                                         .data())[index & tree_layout::CHUNK_MASK];
}
inline const Tree::Record& Tree::rec(NodeIndex index) const {
    return reinterpret_cast<Record*>(storage_->chunks[index >> tree_layout::CHUNK_SHIFT]
                                         .data())[index & tree_layout::CHUNK_MASK];
}

}  // namespace moss
