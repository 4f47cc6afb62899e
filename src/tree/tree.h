// The node tree of one scan: a flat arena indexed by node id, with the index of its root.
//
// Nodes are stored compactly (one 64-byte record each, names in one shared byte arena, children
// lists and error messages outside the record), so `Node` below is the loose form used to build or
// copy a node, and `NodeRef` is the cheap read view over a stored one. Both carry the same field
// names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scanner/scan_types.h"
#include "tree/list_items.h"

namespace moss {

struct NodeState {
    enum class Kind : std::uint8_t { Pending = 0, Done = 1, Error = 2 };
    Kind kind = Kind::Pending;
    std::string message;  // only for Error

    static NodeState pending() { return {Kind::Pending, {}}; }
    static NodeState done() { return {Kind::Done, {}}; }
    static NodeState error(std::string message) { return {Kind::Error, std::move(message)}; }

    bool is_pending() const { return kind == Kind::Pending; }
    bool is_done() const { return kind == Kind::Done; }
    bool is_error() const { return kind == Kind::Error; }

    bool operator==(const NodeState&) const = default;
};

// A node in its loose form, field for field.
struct Node {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t disk_size = 0;
    std::uint64_t file_count = 0;
    std::uint64_t dir_count = 0;
    std::optional<WallTime> modified;
    bool is_dir = false;
    std::optional<NodeIndex> parent;
    std::optional<std::vector<NodeIndex>> children;
    NodeState state;
    std::optional<std::uint64_t> expected_children;
    std::uint64_t received_children = 0;

    // An empty name, zeros, no links, Pending: stands for an id whose event has not arrived.
    static Node filler() { return {}; }

    bool operator==(const Node&) const = default;
};

class Tree;

// Children of a stored node, in the order they were linked. Indexes may lie outside the arena in a
// malformed tree; check with Tree::contains before following one.
using ChildList = std::span<const std::uint32_t>;

// Read view of one stored node. Valid while the tree is not changed.
class NodeRef {
  public:
    NodeRef(const Tree& tree, NodeIndex index) : tree_(&tree), index_(index) {}

    NodeIndex index() const { return index_; }
    std::string_view name() const;
    std::uint64_t size() const;
    std::uint64_t disk_size() const;
    std::uint64_t file_count() const;
    std::uint64_t dir_count() const;
    std::optional<WallTime> modified() const;
    bool is_dir() const;
    std::optional<NodeIndex> parent() const;
    bool has_children() const;   // the list is present (folders), possibly empty
    ChildList children() const;  // empty when absent
    NodeState::Kind state() const;
    std::string_view error_message() const;  // empty unless state() is Error
    std::optional<std::uint64_t> expected_children() const;
    std::uint64_t received_children() const;

    // The loose copy, with the state's message.
    Node to_node() const;

  private:
    const Tree* tree_;
    NodeIndex index_;
};

// One child of a folder as a chart sizes it.
struct ChildFacts {
    NodeIndex index = 0;
    std::uint64_t value = 0;  // size or size on disk, by the mode asked for
    bool is_dir = false;
    bool named = false;  // a node whose name is gone was removed
};

// What a folder's children add up to, read in one pass over their records.
struct ChildValues {
    double sum = 0.0;           // of the named children, without a ceiling
    std::uint64_t largest = 0;  // the largest value of any child inside the arena
};

class Tree {
  public:
    // Largest arena this layout can hold; ids at or beyond it are refused.
    static constexpr NodeIndex MAX_NODES = 0xFFFF'FFF0u;
    // Longest name a node keeps (1 MiB less one byte); a longer one is cut at a character edge.
    static constexpr std::uint64_t MAX_NAME_BYTES = (std::uint64_t{1} << 20) - 1;

    // The root's index; 0 for every scanned tree.
    NodeIndex root = 0;

    Tree();
    Tree(Tree&&) noexcept;
    Tree& operator=(Tree&&) noexcept;
    Tree(const Tree& other);
    Tree& operator=(const Tree& other);
    ~Tree();

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool contains(NodeIndex index) const { return index < count_; }
    void clear();
    // Makes room for `count` nodes without growing again (optional).
    void reserve(std::size_t count);

    // Read access; the index must be inside the arena.
    NodeRef node(NodeIndex index) const;
    NodeRef operator[](NodeIndex index) const { return node(index); }

    // Appends a node, returns its index. Children lists and parents are kept as given.
    NodeIndex push_node(const Node& node);
    // Replaces the node at `index`, first appending fillers up to it.
    void store_node(NodeIndex index, const Node& node);
    // Appends fillers until the arena holds index + 1 nodes.
    void make_room(NodeIndex index);

    // Field setters for the shell (rename, removal). The index must be inside the arena.
    void set_name(NodeIndex index, std::string_view name);
    void set_size(NodeIndex index, std::uint64_t value);
    void set_disk_size(NodeIndex index, std::uint64_t value);
    void set_file_count(NodeIndex index, std::uint64_t value);
    void set_dir_count(NodeIndex index, std::uint64_t value);
    void set_state(NodeIndex index, NodeState state);
    void set_parent(NodeIndex index, std::optional<NodeIndex> parent);
    void set_expected_children(NodeIndex index, std::optional<std::uint64_t> value);
    void set_received_children(NodeIndex index, std::uint64_t value);
    // Gives the node a children list (empty when it had none) and appends `child` to it.
    void append_child(NodeIndex parent, NodeIndex child);
    // Removes every occurrence of `child` from the parent's list, keeping the others' order.
    void remove_child(NodeIndex parent, NodeIndex child);

    // ---- queries ----
    // Appends the facts of each child of `node` inside the arena, in children order: one pass
    // over the records, for the tens of thousands of children a chart sizes in a frame.
    void child_facts(NodeIndex node, SizeMode mode, std::vector<ChildFacts>& out) const;
    // The sum and the largest of the children's values (see children_value_sum).
    ChildValues child_values(ChildList children, SizeMode mode) const;
    std::optional<NodeRef> root_node() const;
    std::uint64_t total_size() const;
    std::uint64_t total_disk_size() const;
    std::uint64_t total_files() const;
    std::uint64_t total_dirs() const;

    // Names from the root down to the node, joined as a path; empty for an index outside the arena
    // or a node with an empty name.
    std::filesystem::path node_path(NodeIndex index) const;

    // Appends, depth first from `start`, every folder (or file) with a non-zero value except
    // `shown`; nodes with an empty name end their branch.
    void collect_items_of_kind(const std::optional<std::filesystem::path>& root_path,
                               NodeIndex start, NodeIndex shown, ListKind kind, SizeMode size_mode,
                               std::vector<ListItem>& out) const;

    // The first `limit` items of collect_items_of_kind after sort_list_items_by_size, in that
    // order; names and paths are built for those rows only, since a path costs a step per level
    // and a deep tree lists far more items than are kept.
    std::vector<ListItem> largest_items_of_kind(
        const std::optional<std::filesystem::path>& root_path, NodeIndex start, NodeIndex shown,
        ListKind kind, SizeMode size_mode, std::size_t limit) const;

    // Memory held by the arena, names and lists, for benchmarks.
    std::size_t memory_bytes() const;

    // The name bytes stored since the last call (every name the first time), in runs that each
    // hold whole names. Names are only ever appended, so a rename shows up too. A new, cleared or
    // copied tree starts from its first name. A run may end in zero bytes. The views are valid
    // until the tree changes.
    std::vector<std::string_view> take_unread_names();

  private:
    friend class NodeRef;
    friend class TreeBuilder;
    struct Record;
    struct Storage;

    Record& rec(NodeIndex index);
    const Record& rec(NodeIndex index) const;
    void append_record();
    std::uint64_t intern_name(std::string_view name);

    std::unique_ptr<Storage> storage_;
    std::size_t count_ = 0;
};

// The value a view measures a node by: its size or its size on disk.
std::uint64_t node_value(NodeRef node, SizeMode mode);

// The values of the named children in the tree, added up without a ceiling (so a double): a
// folder's own total stops at 2^64 - 1, the sum of its children's need not.
double children_value_sum(const Tree& tree, ChildList children, SizeMode mode);

// What a folder's children are measured against: its own value, or the sum of its children's
// values when that is larger (a total that saturated, a damaged saved scan), so that their shares
// never add up to more than the whole.
double share_total(std::uint64_t own_value, double children_sum);

// The absolute path of a node: the root path's parent joined with the node path, or the node path
// alone when there is no root path or it has no parent.
std::filesystem::path node_full_path(const Tree& tree,
                                     const std::optional<std::filesystem::path>& root_path,
                                     NodeIndex index);

}  // namespace moss
