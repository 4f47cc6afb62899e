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

}  // namespace moss::test
