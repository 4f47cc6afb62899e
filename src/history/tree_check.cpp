/*
 * Checks a decoded tree's links in two stages. While nodes are read, every parent and child index
 * is compared with the declared node count, and the first problem is kept. Unless one was kept,
 * finish then checks the root and that parent links and child lists mirror each other. It also
 * checks that no parent chain loops and that the root has no parent.
 */
#include "history/tree_check.h"

#include <vector>

namespace moss {

void TreeCheck::note(std::string problem) {
    if (problem_.empty()) {
        problem_ = std::move(problem);
    }
}

NodeIndex TreeCheck::link_to_parent(NodeIndex node, std::uint64_t parent) {
    if (parent >= node_count_) {
        note("node " + std::to_string(node) + " names parent " + std::to_string(parent) +
             " outside the " + std::to_string(node_count_) + " nodes");
    }
    return parent;
}

NodeIndex TreeCheck::link_to_child(NodeIndex node, std::uint64_t child) {
    if (child >= node_count_) {
        note("node " + std::to_string(node) + " lists child " + std::to_string(child) +
             " outside the " + std::to_string(node_count_) + " nodes");
    }
    return child;
}

std::string TreeCheck::finish(const Tree& tree) {
    if (!problem_.empty()) {
        return problem_;
    }
    const std::uint64_t count = tree.size();
    // An empty tree must have root 0; otherwise the root must be one of the nodes.
    if (count == 0 ? tree.root != 0 : tree.root >= count) {
        return "root " + std::to_string(tree.root) + " is outside the " + std::to_string(count) +
               " nodes";
    }
    std::vector<bool> listed(count, false);
    for (NodeIndex i = 0; i < count; ++i) {
        for (std::uint32_t child : tree.node(i).children()) {
            // A child with no parent fails here too, as an empty parent never equals i.
            if (tree.node(child).parent() != i) {
                return "node " + std::to_string(i) + " lists child " + std::to_string(child) +
                       ", whose parent is not " + std::to_string(i);
            }
            if (listed[child]) {
                return "node " + std::to_string(i) + " lists child " + std::to_string(child) +
                       " twice";
            }
            listed[child] = true;
        }
    }
    for (NodeIndex i = 0; i < count; ++i) {
        auto parent = tree.node(i).parent();
        // Together with the loop above, this makes parent links and child lists exact inverses.
        if (parent && !listed[i]) {
            return "node " + std::to_string(i) + " names parent " + std::to_string(*parent) +
                   ", which does not list it";
        }
    }
    // Parents and children agree, so a cycle shows on the parent links alone.
    enum : std::uint8_t { kUnseen, kOnPath, kRooted };
    std::vector<std::uint8_t> mark(count, kUnseen);
    std::vector<NodeIndex> path;
    for (NodeIndex start = 0; start < count; ++start) {
        NodeIndex at = start;
        // Each node is marked once, so the walk is linear overall: it climbs until it reaches a
        // node already seen or one with no parent.
        while (mark[at] == kUnseen) {
            mark[at] = kOnPath;
            path.push_back(at);
            auto parent = tree.node(at).parent();
            if (!parent) {
                break;
            }
            at = *parent;
        }
        // Stopping on a node marked during this walk means a loop, unless it is the parentless top
        // the walk broke on; with parents 0 to 1, 1 to 2 and 2 to 0, the walk from 0 stops back at
        // 0, which has a parent.
        if (mark[at] == kOnPath && tree.node(at).parent()) {
            return "node " + std::to_string(at) + " is its own ancestor";
        }
        for (NodeIndex node : path) {
            mark[node] = kRooted;
        }
        path.clear();
    }
    // A scan's root is the top of its tree; one with a parent comes from no real scan.
    if (count != 0) {
        if (const auto parent = tree.node(tree.root).parent()) {
            return "root " + std::to_string(tree.root) + " names parent " + std::to_string(*parent);
        }
    }
    return {};
}

}  // namespace moss
