// Tree records built by hand, for tests that lay out a tree without scanning a folder.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tree/tree.h"

namespace moss::test {

// A folder that has been read to the end, counting only itself.
inline Node folder(std::string name, std::optional<NodeIndex> parent,
                   std::vector<NodeIndex> children) {
    Node node;
    node.name = std::move(name);
    node.is_dir = true;
    node.dir_count = 1;
    node.parent = parent;
    node.children = std::move(children);
    node.state = NodeState::done();
    return node;
}

// A file of `size` bytes taking `disk_size` on disk.
inline Node file_node(std::string name, NodeIndex parent, std::uint64_t size,
                      std::uint64_t disk_size) {
    Node node;
    node.name = std::move(name);
    node.size = size;
    node.disk_size = disk_size;
    node.file_count = 1;
    node.parent = parent;
    node.state = NodeState::done();
    return node;
}

inline Node file_node(std::string name, NodeIndex parent, std::uint64_t size) {
    return file_node(std::move(name), parent, size, size);
}

}  // namespace moss::test
