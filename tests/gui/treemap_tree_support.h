// Small hand-built trees for the treemap tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tree/tree.h"

namespace moss::test {

struct TreeMaker {
    Tree tree;

    // The root folder, index 0.
    TreeMaker() { folder_at(std::nullopt, "root"); }

    NodeIndex folder(NodeIndex parent, const std::string& name, std::uint64_t size = 0) {
        return folder_at(parent, name, size);
    }

    NodeIndex file(NodeIndex parent, const std::string& name, std::uint64_t size,
                   std::uint64_t disk_size) {
        Node n;
        n.name = name;
        n.size = size;
        n.disk_size = disk_size;
        n.file_count = 1;
        n.state = NodeState::done();
        n.parent = parent;
        const NodeIndex i = tree.push_node(n);
        tree.append_child(parent, i);
        return i;
    }

    NodeIndex file(NodeIndex parent, const std::string& name, std::uint64_t size) {
        return file(parent, name, size, size);
    }

  private:
    NodeIndex folder_at(std::optional<NodeIndex> parent, const std::string& name,
                        std::uint64_t size = 0) {
        Node n;
        n.name = name;
        n.is_dir = true;
        n.size = size;
        n.disk_size = size;
        n.dir_count = 1;
        n.state = NodeState::done();
        n.parent = parent;
        n.children = std::vector<NodeIndex>{};
        const NodeIndex i = tree.push_node(n);
        if (parent) {
            tree.append_child(*parent, i);
        }
        return i;
    }
};

}  // namespace moss::test
