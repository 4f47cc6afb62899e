/*
 * Read-side queries over a stored tree: a node's value by size mode, children sums, root totals,
 * paths built from parent links, and lists of files or folders. Each walk is bounded, node_path by
 * the arena size and the item walk by a seen set, so cycles in a damaged tree still end. root_base
 * supplies the directory that holds the scanned folder; it is prefixed to node paths to make full
 * paths. collect_items_of_kind and largest_items_of_kind share one depth-first walk; the second
 * ranks bare candidates and builds names and paths only for the rows it keeps.
 */
#include <algorithm>

#include "tree/list_items.h"
#include "tree/tree.h"
#include "tree/tree_storage.h"
#include "util/root_path.h"
#include "util/utf8.h"

namespace moss {

std::uint64_t node_value(NodeRef node, SizeMode mode) {
    // FileSize picks the size; every other mode picks the size on disk.
    return mode == SizeMode::FileSize ? node.size() : node.disk_size();
}

double children_value_sum(const Tree& tree, ChildList children, SizeMode mode) {
    return tree.child_values(children, mode).sum;
}

double share_total(std::uint64_t own_value, double children_sum) {
    // Own value 100 with children summing to 150 gives 150, so the children's shares add up to at
    // most 1.
    return std::max(static_cast<double>(own_value), children_sum);
}

using namespace tree_layout;

// largest counts every child inside the arena, nameless and zero ones included. sum skips removed
// (nameless) and zero-valued children and adds in double: two children of 2^63 each sum to 2^64
// without wrapping.
ChildValues Tree::child_values(ChildList children, SizeMode mode) const {
    ChildValues values;
    for (const std::uint32_t id : children) {
        if (!contains(id)) {
            continue;
        }
        const Record& r = rec(id);
        const std::uint64_t value = mode == SizeMode::FileSize ? r.size : r.disk_size;
        values.largest = std::max(values.largest, value);
        if (value != 0 && name_len_of(r.packed) != 0) {
            values.sum += static_cast<double>(value);
        }
    }
    return values;
}

std::optional<NodeRef> Tree::root_node() const {
    // A tree read from a damaged file may name a root outside the arena: treat it as empty.
    if (!contains(root)) {
        return std::nullopt;
    }
    return NodeRef(*this, root);
}

// Each total is read from the root record and is 0 when the root lies outside the arena.
std::uint64_t Tree::total_size() const {
    return contains(root) ? rec(root).size : 0;
}
std::uint64_t Tree::total_disk_size() const {
    return contains(root) ? rec(root).disk_size : 0;
}
std::uint64_t Tree::total_files() const {
    return contains(root) ? rec(root).file_count : 0;
}
std::uint64_t Tree::total_dirs() const {
    return contains(root) ? rec(root).dir_count : 0;
}

// Names are gathered from the node up to the root, then joined in reverse: leaf "a.c" under "src"
// under root "proj" gives proj/src/a.c. An empty name (a removed node or a filler) ends the climb,
// and the path then starts below it.
std::filesystem::path Tree::node_path(NodeIndex index) const {
    std::vector<std::string_view> names;
    // A parent cycle in a damaged tree would walk forever: no real path is longer than the arena.
    NodeIndex current = index;
    for (std::size_t steps = 0; steps < count_ && contains(current); ++steps) {
        const NodeRef node(*this, current);
        const std::string_view name = node.name();
        if (name.empty()) {
            break;
        }
        names.push_back(name);
        const std::uint32_t parent = rec(current).parent;
        if (parent == NO_LINK) {
            break;
        }
        current = parent;
    }
    std::filesystem::path path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // The top name is assigned rather than joined, so a root named by a whole path such as "/"
        // starts the result as given.
        if (it == names.rbegin()) {
            path = std::filesystem::path(std::string(*it));
        } else {
            path /= std::filesystem::path(std::string(*it));
        }
    }
    return path;
}

namespace {

// Where the scanned folder lies: the root path without its last component. Nothing when the root
// node is named by the whole path ("/", ".", "a/..", see root_name_of), which then says where it
// lies by itself.
std::optional<std::filesystem::path> root_base(
    const std::optional<std::filesystem::path>& root_path) {
    // With no root path, or no last component found, only the node path is used.
    if (!root_path) {
        return std::nullopt;
    }
    const std::string& text = root_path->native();
    const auto last = root_last_component(text);
    if (!last) {
        return std::nullopt;
    }
    // Everything before the last component, its separators included ("" for a bare name).
    return std::filesystem::path(
        text.substr(0, static_cast<std::size_t>(last->data() - text.data())));
}

}  // namespace

std::filesystem::path node_full_path(const Tree& tree,
                                     const std::optional<std::filesystem::path>& root_path,
                                     NodeIndex index) {
    std::filesystem::path node_path = tree.node_path(index);
    if (auto base = root_base(root_path)) {
        return *base / node_path;
    }
    return node_path;
}

namespace {

// The walk of collect_items_of_kind: calls `take(node)` for every node it lists, in walk order.
template <class Take>
void walk_items_of_kind(const Tree& tree, NodeIndex start, NodeIndex shown, ListKind kind,
                        SizeMode size_mode, Take&& take) {
    if (!tree.contains(start)) {
        return;
    }
    const bool want_dirs = kind == ListKind::Folders;
    // Each node is visited at most once, so cycles and shared children in a damaged tree end.
    std::vector<bool> seen(tree.size(), false);
    std::vector<NodeIndex> stack{start};
    while (!stack.empty()) {
        const NodeIndex index = stack.back();
        stack.pop_back();
        if (!tree.contains(index) || seen[index]) {
            continue;
        }
        seen[index] = true;
        const NodeRef node = tree.node(index);
        // A nameless node is neither listed nor descended into, which cuts off its whole branch.
        if (node.name().empty()) {
            continue;
        }
        // shown itself is left out, but its children are still walked.
        if (node.is_dir() == want_dirs && index != shown && node_value(node, size_mode) != 0) {
            take(node);
        }
        const ChildList children = node.children();
        // Children are pushed in reverse so the first child is popped first, giving a preorder
        // walk in children order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
}

ListItem list_item(const Tree& tree, const std::optional<std::filesystem::path>& base,
                   const NodeRef& node, SizeMode size_mode) {
    const std::filesystem::path rel = tree.node_path(node.index());
    const std::filesystem::path full = base ? *base / rel : rel;
    // The full path is turned into UTF-8 by lossy_utf8 for display.
    return ListItem{std::string(node.name()), node.index(), node_value(node, size_mode),
                    node.is_dir(), lossy_utf8(full.native())};
}

}  // namespace

void Tree::collect_items_of_kind(const std::optional<std::filesystem::path>& root_path,
                                 NodeIndex start, NodeIndex shown, ListKind kind,
                                 SizeMode size_mode, std::vector<ListItem>& out) const {
    const std::optional<std::filesystem::path> base = root_base(root_path);
    walk_items_of_kind(*this, start, shown, kind, size_mode, [&](const NodeRef& node) {
        out.push_back(list_item(*this, base, node, size_mode));
    });
}

std::vector<ListItem> Tree::largest_items_of_kind(
    const std::optional<std::filesystem::path>& root_path, NodeIndex start, NodeIndex shown,
    ListKind kind, SizeMode size_mode, std::size_t limit) const {
    // Candidates hold only value, walk order and index; strings are built later for kept rows
    // only.
    struct Candidate {
        std::uint64_t value;
        std::size_t order;  // in the walk: breaks ties as the stable sort does
        NodeIndex node;
    };
    std::vector<Candidate> candidates;
    walk_items_of_kind(*this, start, shown, kind, size_mode, [&](const NodeRef& node) {
        candidates.push_back(
            Candidate{node_value(node, size_mode), candidates.size(), node.index()});
    });
    // Sorts by value, largest first, with ties in walk order, which is the order a stable sort
    // gives. Walk values 5, 9, 5 rank as 9, then the first 5, then the second.
    const auto before = [](const Candidate& a, const Candidate& b) {
        return a.value != b.value ? a.value > b.value : a.order < b.order;
    };
    const std::size_t count = std::min(limit, candidates.size());
    // Only the first count entries end up ordered; the rest are left in no particular order and
    // are never read.
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count),
                      candidates.end(), before);
    const std::optional<std::filesystem::path> base = root_base(root_path);
    std::vector<ListItem> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back(list_item(*this, base, node(candidates[i].node), size_mode));
    }
    return items;
}

std::vector<ListItem> sort_list_items_by_size(std::vector<ListItem> items) {
    // The stable sort keeps walk order among equal values.
    std::stable_sort(items.begin(), items.end(),
                     [](const ListItem& a, const ListItem& b) { return a.value > b.value; });
    return items;
}

}  // namespace moss
