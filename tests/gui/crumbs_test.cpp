#include "gui/header/crumbs.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

constexpr std::uint64_t O = kOverflowEntry;

TEST(Crumbs, VisibleCrumbsByWidth) {
    struct Case {
        std::vector<float> widths;
        float fixed;
        float budget;
        CrumbVisibility expected;
    };
    const Case cases[] = {
        {{}, 28, 400, {{}, 0}},
        // One or two crumbs are always shown, whatever the width.
        {{500}, 28, 200, {{0}, 0}},
        {{300, 400}, 28, 200, {{0, 1}, 0}},
        // The worked example: crumb 3 fits, crumb 2 does not, so 1 and 2 are folded.
        {{80, 60, 70, 90, 100}, 28, 400, {{0, O, 3, 4}, 2}},
        // Everything fits: no overflow element.
        {{80, 60, 70, 90, 100}, 28, 600, {{0, 1, 2, 3, 4}, 0}},
        // Not even the root, the current crumb and a least overflow element: those two only.
        {{80, 60, 100}, 28, 293, {{0, 2}, 0}},
        // Exactly at the limit the overflow element is still possible, and no middle fits.
        {{80, 60, 100}, 28, 294, {{0, O, 2}, 1}},
        // The budget ignores the overflow element: the last middle crumb fits exactly.
        {{80, 60, 100}, 28, 28 + 80 + 18 + 100 + 78, {{0, 1, 2}, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visible_crumbs(c.widths, c.fixed, c.budget), c.expected)
            << c.widths.size() << " crumbs in " << c.budget;
    }
}

TEST(Crumbs, BudgetFromHeaderWidth) {
    EXPECT_EQ(crumb_width(700, false, false), 229);
    EXPECT_EQ(crumb_width(700, true, false), 200);
    EXPECT_EQ(crumb_width(700, true, true), 200);
    EXPECT_EQ(crumb_width(1200, true, true), 1200 - 659 - 12);
}

TEST(Crumbs, RootLabelAndParentPrefix) {
    FilesystemInfo facts;
    facts.volume_name = "Data";
    using Path = std::filesystem::path;
    EXPECT_EQ(root_label(Path("/"), facts), "Data /");
    EXPECT_EQ(root_label(Path("/"), std::nullopt), "/");
    EXPECT_EQ(root_label(Path("/x"), facts), "/");
    EXPECT_EQ(root_label(std::nullopt, facts), "/");

    // "/" has no parent here, although the library gives it "/" as its own parent.
    EXPECT_EQ(parent_prefix(Path("/")), std::nullopt);
    EXPECT_EQ(parent_prefix(std::nullopt), std::nullopt);
    EXPECT_EQ(parent_prefix(Path("/x")), "/");
    EXPECT_EQ(parent_prefix(Path("/a/b")), "/a");
    EXPECT_EQ(parent_prefix(Path("/a/b\xff")), "/a");
    EXPECT_EQ(parent_prefix(Path("/a\xff/b")), "/a\xEF\xBF\xBD");
    EXPECT_EQ(fixed_crumb_width(std::nullopt), 28);
    EXPECT_EQ(fixed_crumb_width(12.5f), 40.5f);
}

// "/" → home → ann, each a folder linked to the one before.
Tree chain_tree() {
    Tree tree;
    const char* names[] = {"/", "home", "ann"};
    for (NodeIndex i = 0; i < 3; ++i) {
        Node folder;
        folder.name = names[i];
        folder.is_dir = true;
        folder.children = std::vector<NodeIndex>{};
        if (i > 0) {
            folder.parent = i - 1;
        }
        tree.push_node(folder);
    }
    return tree;
}

TEST(Crumbs, ChainFromRootToCurrent) {
    const Tree tree = chain_tree();
    FilesystemInfo facts;
    facts.fs_type = "ext4";
    const std::filesystem::path root("/");
    EXPECT_EQ(crumb_chain(tree, 2, root, facts),
              (std::vector<Crumb>{{0, "EXT4 /"}, {1, "home"}, {2, "ann"}}));
    EXPECT_EQ(crumb_chain(tree, 0, root, std::nullopt), (std::vector<Crumb>{{0, "/"}}));
    // An index outside the tree names nothing.
    EXPECT_TRUE(crumb_chain(tree, 3, root, facts).empty());
    // A nameless ancestor ends the walk.
    Tree holed = chain_tree();
    holed.set_name(1, "");
    EXPECT_EQ(crumb_chain(holed, 2, root, facts), (std::vector<Crumb>{{2, "ann"}}));
}

TEST(Crumbs, ControlCharactersInNamesShowAsReplacementMarks) {
    Tree tree = chain_tree();
    tree.set_name(1, "two\nlines");
    const std::string r = "\xEF\xBF\xBD";
    EXPECT_EQ(crumb_chain(tree, 2, std::filesystem::path("/"), std::nullopt),
              (std::vector<Crumb>{{0, "/"}, {1, "two" + r + "lines"}, {2, "ann"}}));
    EXPECT_EQ(parent_prefix(std::filesystem::path("/tmp/a\tb/scan")), "/tmp/a" + r + "b");
    // The tree keeps the real name, which navigation and actions use.
    EXPECT_EQ(tree.node(1).name(), "two\nlines");
}

TEST(Crumbs, PiecesGiveWayInTurnDownToTheirLeast) {
    struct Case {
        std::vector<float> widths;
        std::vector<float> least;
        float excess;
        std::vector<float> allowed;
    };
    const Case cases[] = {
        {{40, 60, 50}, {0, 10, 10}, 0, {40, 60, 50}},   // fits: nothing changes
        {{40, 60, 50}, {0, 10, 10}, 30, {10, 60, 50}},  // the first piece alone
        {{40, 60, 50}, {0, 10, 10}, 70, {0, 30, 50}},   // the first gone, the second cut
        {{40, 60, 50}, {0, 10, 10}, 200, {0, 10, 10}},  // all at their least: the rest is over
        {{40, 5, 50}, {0, 10, 10}, 45, {0, 5, 45}},     // narrower than its least: kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(give_way(c.widths, c.least, c.excess), c.allowed) << c.excess;
    }
}

}  // namespace
}  // namespace moss
