// Small hand-made trees for the sunburst tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tree/tree.h"

namespace moss::test {

struct TreeMaker {
    Tree tree;

    // A node with both sizes set to `size`; folders get an empty child list.
    NodeIndex add(std::string name, std::optional<NodeIndex> parent, std::uint64_t size, bool dir) {
        Node node;
        node.name = std::move(name);
        node.size = size;
        node.disk_size = size;
        node.is_dir = dir;
        node.file_count = dir ? 0 : 1;
        node.dir_count = dir ? 1 : 0;
        node.parent = parent;
        if (dir) {
            node.children = std::vector<NodeIndex>{};
        }
        const NodeIndex id = tree.push_node(node);
        if (parent) {
            tree.append_child(*parent, id);
        }
        return id;
    }
    NodeIndex dir(std::string name, std::optional<NodeIndex> parent, std::uint64_t size) {
        return add(std::move(name), parent, size, true);
    }
    NodeIndex file(std::string name, std::optional<NodeIndex> parent, std::uint64_t size) {
        return add(std::move(name), parent, size, false);
    }
};

}  // namespace moss::test
