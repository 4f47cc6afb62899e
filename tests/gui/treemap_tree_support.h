// Small hand-built trees for the treemap tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tree/tree.h"

namespace moss::test {

// "f12" from ("f", 12). (Built with append: g++ 12 warns falsely on `"f" + std::to_string(i)`.)
inline std::string numbered(const char* prefix, int i) {
    std::string s(prefix);
    s.append(std::to_string(i));
    return s;
}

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

    // A 1,200,000-byte folder under the root holding one big file and twenty of 1,050 bytes. Laid
    // out alone in 400×300 (area 120,000: fold limit 1,000), the files stay; in its inner
    // rectangle 396×275 (area 108,900: limit ~1,101.9) they fold into an Other block.
    NodeIndex folder_between_fold_limits() {
        const NodeIndex d = folder(0, "D", 1'200'000);
        file(d, "big", 1'200'000 - 20 * 1050);
        for (int i = 0; i < 20; ++i) {
            file(d, numbered("f", i), 1050);
        }
        return d;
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
