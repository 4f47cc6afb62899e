/*
 * Exercises Tree, the node store. Nodes go in through push_node or store_node and come back
 * through node() views or to_node() copies, while set_name, set_state, append_child and
 * remove_child edit them in place. Each stored name is also queued as an unread run that
 * take_unread_names hands out once, which the tests read through unread_text. Child queries read a
 * parent's children by index, and child_facts skips indexes outside the tree. Copies, moves and
 * clear each keep or reset the unread position, as checked below.
 */
#include "tree/tree.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tree/node_support.h"

namespace moss {
namespace {

using test::file_node;
using test::folder;

TEST(Tree, NodeRoundTripsEveryField) {
    Tree tree;
    Node n;
    n.name = "фото 1.jpg";
    // An all-ones size and a non-ASCII name check that the largest value and multibyte text
    // survive the round trip.
    n.size = ~std::uint64_t{0};
    n.disk_size = 4096;
    n.file_count = 1;
    n.dir_count = 7;
    n.modified = WallTime(std::chrono::nanoseconds(1'700'000'000'123'456'789));
    n.is_dir = true;
    n.parent = 3;
    n.children = std::vector<NodeIndex>{5, 4, 9};
    n.state = NodeState::error("Permission denied (os error 13)");
    n.expected_children = 12;
    n.received_children = 11;
    EXPECT_EQ(tree.push_node(n), 0u);
    EXPECT_EQ(tree.node(0).to_node(), n);

    const Node f = Node::filler();
    // Storing at index 3 in a one-node tree grows it to four nodes, and the untouched slots 1 and
    // 2 read back as filler.
    tree.store_node(3, f);
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree.node(1).to_node(), Node::filler());
    EXPECT_EQ(tree.node(3).to_node(), Node::filler());

    // Counts beyond what the compact record holds are kept exactly.
    n.expected_children = std::uint64_t{1} << 40;
    n.received_children = ~std::uint64_t{0};
    tree.store_node(2, n);
    EXPECT_EQ(tree.node(2).to_node(), n);
    // Overwriting with filler clears the oversized counts as well, so nothing from the earlier
    // node lingers.
    tree.store_node(2, Node::filler());
    EXPECT_EQ(tree.node(2).to_node(), Node::filler());
}

TEST(Tree, ReplacingANodeDropsItsOldChildrenAndError) {
    Tree tree;
    tree.push_node(folder("a", std::nullopt, {1, 2}));
    tree.set_state(0, NodeState::error("boom"));
    Node file;
    file.name = "b";
    file.file_count = 1;
    file.state = NodeState::done();
    // store_node replaces the whole record: the old child list and the error text both go, leaving
    // an empty message.
    tree.store_node(0, file);
    EXPECT_FALSE(tree.node(0).has_children());
    EXPECT_EQ(tree.node(0).state(), NodeState::Kind::Done);
    EXPECT_EQ(tree.node(0).error_message(), "");
}

TEST(Tree, EditsForRenameAndRemoval) {
    Tree tree;
    tree.push_node(folder("root", std::nullopt, {1, 2, 1}));
    tree.set_name(0, "renamed");
    // The child list holds 1 twice, and after removal only 2 remains, so every occurrence of the
    // index is removed.
    tree.remove_child(0, 1);
    EXPECT_EQ(tree.node(0).name(), "renamed");
    ASSERT_EQ(tree.node(0).children().size(), 1u);
    EXPECT_EQ(tree.node(0).children()[0], 2u);
    // An empty name is stored and read back as empty.
    tree.set_name(0, "");
    EXPECT_EQ(tree.node(0).name(), "");
}

// Joins the runs with their zero padding dropped, as a reader of the text sees them.
std::string unread_text(Tree& tree) {
    std::string text;
    // Each call drains the queue, so a second call with no new names returns an empty text.
    for (const std::string_view run : tree.take_unread_names()) {
        for (const char c : run) {
            if (c != '\0') {
                text += c;
            }
        }
    }
    return text;
}

TEST(Tree, UnreadNamesComeOnceEachAndStartOverWithANewArena) {
    Tree tree;
    EXPECT_EQ(unread_text(tree), "");
    tree.push_node(folder("root", std::nullopt, {1}));
    tree.push_node(file_node("Ωμέγα", 0, 1));
    EXPECT_EQ(unread_text(tree), "rootΩμέγα");
    EXPECT_EQ(unread_text(tree), "");
    tree.set_name(1, "日本");  // a rename stores the new name
    tree.push_node(file_node("b", 0, 1));
    EXPECT_EQ(unread_text(tree), "日本b");

    // A copy, a cleared tree and a moved-from tree read from their own first name.
    Tree copy = tree;
    EXPECT_EQ(unread_text(copy), "rootΩμέγα日本b");
    // The copy above has already read every name, and moving it carries that read position along,
    // so the moved tree and the moved-from copy both give an empty text.
    Tree moved = std::move(copy);
    EXPECT_EQ(unread_text(moved), "");
    EXPECT_EQ(unread_text(copy), "");
    // After clear, the unread position starts again from the first name pushed.
    tree.clear();
    tree.push_node(folder("new", std::nullopt, {}));
    EXPECT_EQ(unread_text(tree), "new");
}

TEST(Tree, UnreadNamesSpanNameChunks) {
    // Names of 1000 bytes: a name chunk holds two thousand of them, so five thousand take three.
    Tree tree;
    tree.push_node(folder("root", std::nullopt, {}));
    // This starts at 4 for "root", and each pushed name adds 1001 bytes: 999 letters plus the
    // two-byte ж.
    std::size_t expected = 4;
    std::size_t read = 0;
    for (int i = 0; i < 5000; ++i) {
        tree.push_node(file_node(std::string(999, 'a') + "ж", 0, 1));
        expected += 1001;
        // Reads at i of 0, 1700 and 3400, plus one at the end, must still total every byte, so no
        // run is lost or read twice across chunk ends.
        if (i % 1700 == 0) {
            read += unread_text(tree).size();
        }
    }
    read += unread_text(tree).size();
    EXPECT_EQ(read, expected);
}

TEST(Tree, IndexesBeyondAnyArenaStayOutOfRange) {
    Tree tree;
    // The parent and the first child are 2^40, far past the one stored node, and contains reports
    // both as out of range.
    tree.push_node(folder("root", NodeIndex{1} << 40, {NodeIndex{1} << 40, 7}));
    const NodeRef root = tree.node(0);
    ASSERT_TRUE(root.parent().has_value());
    EXPECT_FALSE(tree.contains(*root.parent()));
    EXPECT_FALSE(tree.contains(root.children()[0]));
}

TEST(Tree, ChildFactsReadEachChildInOrder) {
    Tree tree;
    // Children: a file, a folder, a removed file (no name), an index beyond the arena.
    tree.push_node(folder("root", std::nullopt, {1, 2, 3, 9}));
    tree.push_node(test::file_node("a.txt", 0, 10, 4096));
    Node sub = folder("sub", 0, {});
    sub.size = 7;
    sub.disk_size = 8;
    tree.push_node(sub);
    tree.push_node(test::file_node("", 0, 5, 6));
    // The fact already in the vector stays at the front, which shows that child_facts appends.
    std::vector<ChildFacts> facts{ChildFacts{42, 1, false, true}};  // appended to, not replaced
    tree.child_facts(0, SizeMode::FileSize, facts);
    // There are four children but only three new facts, because index 9 lies outside the tree and
    // is skipped; the unnamed child is kept with named set to false.
    ASSERT_EQ(facts.size(), 4u);
    EXPECT_EQ(facts[0].index, 42u);
    const auto same = [](const ChildFacts& f, NodeIndex index, std::uint64_t value, bool dir,
                         bool named) {
        return f.index == index && f.value == value && f.is_dir == dir && f.named == named;
    };
    EXPECT_TRUE(same(facts[1], 1, 10, false, true));
    EXPECT_TRUE(same(facts[2], 2, 7, true, true));
    EXPECT_TRUE(same(facts[3], 3, 5, false, false));
    facts.clear();
    tree.child_facts(0, SizeMode::DiskSize, facts);
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_EQ(facts[0].value, 4096u);
    EXPECT_EQ(facts[1].value, 8u);
    facts.clear();
    tree.child_facts(1, SizeMode::FileSize, facts);   // a file has no children
    tree.child_facts(99, SizeMode::FileSize, facts);  // outside the arena
    EXPECT_TRUE(facts.empty());

    // The sum counts named children only; the largest is any child's.
    const ChildValues values = tree.child_values(tree.node(0).children(), SizeMode::DiskSize);
    // The sum is 4096 from a.txt plus 8 from sub; the unnamed child's 6 is left out.
    EXPECT_EQ(values.sum, 4096.0 + 8.0);
    EXPECT_EQ(values.largest, 4096u);
    tree.set_name(1, "");
    const ChildValues unnamed = tree.child_values(tree.node(0).children(), SizeMode::FileSize);
    // With a.txt now unnamed, only sub's 7 is summed, yet a.txt's 10 is still the largest.
    EXPECT_EQ(unnamed.sum, 7.0);
    EXPECT_EQ(unnamed.largest, 10u);
}

TEST(Tree, CopiesAreIndependent) {
    Tree tree;
    tree.push_node(folder("root", std::nullopt, {}));
    Tree copy = tree;
    copy.set_name(0, "other");
    copy.append_child(0, 5);
    EXPECT_EQ(tree.node(0).name(), "root");
    EXPECT_TRUE(tree.node(0).children().empty());
    Tree moved = std::move(copy);
    EXPECT_EQ(moved.node(0).name(), "other");
    // Moving leaves the source empty.
    EXPECT_TRUE(copy.empty());
}

TEST(Tree, ManyNodesCrossStorageChunks) {
    Tree tree;
    for (NodeIndex i = 0; i < 40'000; ++i) {
        Node n;
        // Names run from "n0" to "n39999" with each size equal to its index, so any slot can be
        // checked by value.
        n.name = std::to_string(i);
        n.name.insert(0, 1, 'n');
        n.size = i;
        tree.push_node(n);
    }
    EXPECT_EQ(tree.node(39'999).name(), "n39999");
    EXPECT_EQ(tree.node(16'384).size(), 16'384u);
}

}  // namespace
}  // namespace moss
