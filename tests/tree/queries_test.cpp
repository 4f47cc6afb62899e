/*
 * Tests a tree's read-only queries on trees laid out by hand. The checks cover totals, the paths
 * of nodes with and without a scan root, lists of files or folders below a node, sorting by size,
 * the largest-N query against the full sort, and walks over malformed trees. QueriesTest builds
 * one small tree with folder totals written straight into the nodes, so each test starts from the
 * same known state.
 */
#include <gtest/gtest.h>

#include <random>

#include "tree/list_items.h"
#include "tree/tree.h"

namespace moss {
namespace {

// photos/ { docs/ { report.txt 300 }, a.jpg 100, empty.txt 0 }
class QueriesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Indexes follow push order: 0 photos, 1 docs, 2 report.txt, 3 a.jpg, 4 empty.txt; the
        // children lists name these indexes.
        tree.push_node(dir("photos", std::nullopt, {1, 3, 4}, 400, 2, 2));
        tree.push_node(dir("docs", 0, {2}, 300, 1, 1));
        tree.push_node(file("report.txt", 1, 300));
        tree.push_node(file("a.jpg", 0, 100));
        tree.push_node(file("empty.txt", 0, 0));
    }

    static Node dir(std::string name, std::optional<NodeIndex> parent,
                    std::vector<NodeIndex> children, std::uint64_t size, std::uint64_t files,
                    std::uint64_t dirs) {
        Node n;
        n.name = std::move(name);
        n.is_dir = true;
        n.parent = parent;
        n.children = std::move(children);
        n.size = n.disk_size = size;
        n.file_count = files;
        n.dir_count = dirs;
        n.state = NodeState::done();
        return n;
    }
    static Node file(std::string name, NodeIndex parent, std::uint64_t size) {
        Node n;
        n.name = std::move(name);
        n.parent = parent;
        n.size = n.disk_size = size;
        n.file_count = 1;
        n.state = NodeState::done();
        return n;
    }

    std::vector<ListItem> collect(NodeIndex start, ListKind kind,
                                  std::optional<std::filesystem::path> root = "/data/photos") {
        std::vector<ListItem> items;
        tree.collect_items_of_kind(root, start, start, kind, SizeMode::FileSize, items);
        return items;
    }

    Tree tree;
};

TEST_F(QueriesTest, RootTotals) {
    ASSERT_TRUE(tree.root_node().has_value());
    EXPECT_EQ(tree.root_node()->name(), "photos");
    EXPECT_EQ(tree.total_size(), 400u);
    EXPECT_EQ(tree.total_disk_size(), 400u);
    // 2, not 3: the totals come from the root node's own counts, which the fixture sets by hand,
    // and not from adding up the three file nodes.
    EXPECT_EQ(tree.total_files(), 2u);
    EXPECT_EQ(tree.total_dirs(), 2u);
}

TEST_F(QueriesTest, PathsOfAFolderScan) {
    EXPECT_EQ(tree.node_path(2), "photos/docs/report.txt");
    EXPECT_EQ(node_full_path(tree, std::filesystem::path("/data/photos"), 2),
              "/data/photos/docs/report.txt");
    // A trailing slash on the root path does not double the separator.
    EXPECT_EQ(node_full_path(tree, std::filesystem::path("/data/photos/"), 2),
              "/data/photos/docs/report.txt");
    EXPECT_EQ(node_full_path(tree, std::nullopt, 2), "photos/docs/report.txt");
    // An index past the end gives an empty path.
    EXPECT_EQ(tree.node_path(99), "");
}

TEST_F(QueriesTest, PathsOfARootScan) {
    tree.set_name(0, "/");
    // A root named "/" joins as "/docs", not "//docs".
    EXPECT_EQ(tree.node_path(1), "/docs");
    EXPECT_EQ(node_full_path(tree, std::filesystem::path("/"), 1), "/docs");
}

TEST_F(QueriesTest, ListsFilesBelowAndSkipsZeroValues) {
    const auto items = sort_list_items_by_size(collect(0, ListKind::Files));
    // empty.txt is left out for its size of 0, and report.txt at 300 sorts before a.jpg at 100.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (ListItem{"report.txt", 2, 300, false, "/data/photos/docs/report.txt"}));
    EXPECT_EQ(items[1].name, "a.jpg");
}

TEST_F(QueriesTest, ListsFoldersButNotTheShownOne) {
    const auto items = collect(0, ListKind::Folders, std::nullopt);
    ASSERT_EQ(items.size(), 1u);
    // photos, the starting folder, is not listed, and without a root the path stays relative.
    EXPECT_EQ(items[0].path, "photos/docs");
}

TEST_F(QueriesTest, EmptyNameEndsABranch) {
    tree.set_name(1, "");
    // With docs unnamed, report.txt below it is not reached, leaving only a.jpg.
    const auto items = collect(0, ListKind::Files);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "a.jpg");
}

TEST(SortListItems, StableLargestFirst) {
    std::vector<ListItem> items{{"a", 1, 5, false, ""},
                                {"b", 2, 9, false, ""},
                                {"c", 3, 5, false, ""},
                                {"d", 4, 0, false, ""}};
    const auto sorted = sort_list_items_by_size(items);
    std::vector<std::string> names;
    for (const auto& i : sorted) {
        names.push_back(i.name);
    }
    // b at 9 comes first; a and c tie at 5 and keep their order; d at 0 is kept and comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c", "d"}));
}

// Folders three levels deep with sizes drawn from a few values, so that many items tie, some
// are 0 and some names are empty (ending their branch).
Tree tied_tree() {
    std::mt19937 random(42);
    Tree tree;
    Node root;
    root.name = "root";
    root.is_dir = true;
    root.children = std::vector<NodeIndex>{};
    tree.push_node(root);
    std::vector<NodeIndex> folders{0};
    for (int i = 0; i < 400; ++i) {
        // The parent is picked only from folders already made, so every link points to an earlier
        // index.
        const NodeIndex parent = folders[random() % folders.size()];
        Node n;
        // One draw in 25 leaves the name empty.
        if (random() % 25 != 0) {
            n.name = std::to_string(i);
            n.name.insert(0, 1, 'n');
        }
        n.is_dir = random() % 4 == 0;
        n.parent = parent;
        // Sizes 0 to 3 and disk sizes 0 to 2 give many ties and zeros.
        n.size = random() % 4;
        n.disk_size = random() % 3;
        if (n.is_dir) {
            n.children = std::vector<NodeIndex>{};
        }
        const NodeIndex index = tree.push_node(n);
        tree.append_child(parent, index);
        if (n.is_dir) {
            folders.push_back(index);
        }
    }
    return tree;
}

TEST(LargestItems, AreTheSortedListCutShort) {
    const Tree tree = tied_tree();
    for (const ListKind kind : {ListKind::Files, ListKind::Folders}) {
        for (const SizeMode mode : {SizeMode::FileSize, SizeMode::DiskSize}) {
            for (const NodeIndex start : {NodeIndex{0}, NodeIndex{7}}) {
                std::vector<ListItem> all;
                tree.collect_items_of_kind("/data/root", start, start, kind, mode, all);
                all = sort_list_items_by_size(std::move(all));
                for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{17},
                                                all.size(), all.size() + 5}) {
                    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind)
                                                      << " mode " << static_cast<int>(mode)
                                                      << " start " << start << " limit " << limit);
                    std::vector<ListItem> expected = all;
                    expected.resize(std::min(limit, all.size()));
                    // The largest-N query must pick the same tied items, in the same order, as the
                    // stable sort cut to length.
                    EXPECT_EQ(
                        tree.largest_items_of_kind("/data/root", start, start, kind, mode, limit),
                        expected);
                }
            }
        }
    }
}

TEST(MalformedTree, EmptyArenaAndRootOutOfRange) {
    Tree tree;
    EXPECT_FALSE(tree.root_node().has_value());
    EXPECT_EQ(tree.total_size() + tree.total_disk_size() + tree.total_files() + tree.total_dirs(),
              0u);
    Node n;
    n.name = "r";
    n.size = 5;
    tree.push_node(n);
    // One node exists but the root index points past it, so there is no root and the totals read
    // 0.
    tree.root = 7;
    EXPECT_FALSE(tree.root_node().has_value());
    EXPECT_EQ(tree.total_size(), 0u);
}

TEST(MalformedTree, CyclesAndOutOfRangeLinksEndEveryWalk) {
    // 0 -> 1 -> 2 -> 0 through children and parents; 2 also lists an index past the end.
    Tree tree;
    for (NodeIndex i = 0; i < 3; ++i) {
        Node n;
        n.name = std::to_string(i);
        n.name.insert(0, 1, 'n');
        n.is_dir = true;
        n.size = n.disk_size = 10;
        // Node i's parent is (i + 2) % 3 and its first child (i + 1) % 3, so node 0's parent is 2
        // and its child is 1.
        n.parent = (i + 2) % 3;
        n.children = std::vector<NodeIndex>{(i + 1) % 3, 1000};
        tree.push_node(n);
    }
    // The walk up the parents ends even though the parents form a cycle.
    EXPECT_FALSE(tree.node_path(0).empty());
    std::vector<ListItem> items;
    tree.collect_items_of_kind(std::nullopt, 0, 99, ListKind::Folders, SizeMode::DiskSize, items);
    // The cycle still ends with three items, and the listed index 1000 adds nothing.
    EXPECT_EQ(items.size(), 3u);
    tree.collect_items_of_kind(std::nullopt, 1000, 99, ListKind::Folders, SizeMode::DiskSize,
                               items);
    // Starting at an index past the end adds no items.
    EXPECT_EQ(items.size(), 3u);
}

}  // namespace
}  // namespace moss
