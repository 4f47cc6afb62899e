// A tab holding a small finished tree built by hand, for tests of navigation and removal:
//   R (0) ── A (1) ──┬── B (2) ── g (4, 50 bytes)
//                    └── f (3, 100 bytes)
//          └── h (5, 7 bytes)
#pragma once

#include <chrono>

#include "gui/state.h"
#include "tree/node_support.h"

namespace moss::test {

inline const Instant T0 = Instant() + std::chrono::hours(1);

inline constexpr NodeIndex R = 0, A = 1, B = 2, F = 3, G = 4, H = 5;

inline Tree small_tree() {
    Tree tree;
    Node r = folder("R", std::nullopt, {A, H});
    r.size = r.disk_size = 157;
    r.file_count = 3;
    r.dir_count = 3;
    tree.push_node(r);
    Node a = folder("A", R, {B, F});
    a.size = a.disk_size = 150;
    a.file_count = 2;
    a.dir_count = 2;
    tree.push_node(a);
    Node b = folder("B", A, {G});
    b.size = b.disk_size = 50;
    b.file_count = 1;
    tree.push_node(b);
    tree.push_node(file_node("f", A, 100));
    tree.push_node(file_node("g", B, 50));
    tree.push_node(file_node("h", R, 7));
    return tree;
}

// A finished tab over small_tree(), looking at R.
inline TabState small_tab(Instant now = T0) {
    TabState tab(now);
    tab.tree = small_tree();
    tab.root_path = std::filesystem::path("/data/R");
    tab.relayout_due = false;
    tab.dirty = false;
    return tab;
}

}  // namespace moss::test
