// Checks that a tree read from a file can be walked: every index inside the node list, parents and
// children that name each other, no cycle. Problems are given as text; empty means none.
#pragma once

#include <cstdint>
#include <string>

#include "tree/tree.h"

namespace moss {

class TreeCheck {
  public:
    explicit TreeCheck(std::uint64_t node_count) : node_count_(node_count) {}

    // Called while the nodes are read, before they exist; returns the link unchanged.
    NodeIndex link_to_parent(NodeIndex node, std::uint64_t parent);
    NodeIndex link_to_child(NodeIndex node, std::uint64_t child);

    // The first problem found, once every node is in `tree`.
    std::string finish(const Tree& tree);

  private:
    void note(std::string problem);

    std::uint64_t node_count_;
    std::string problem_;
};

}  // namespace moss
