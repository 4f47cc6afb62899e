// The three outputs on trees built by hand, for the cases a real folder cannot make cheaply.
#include "cli/outputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/node_support.h"

namespace moss {
namespace {

// The horizontal rule that top_text prints above and below its list, newline included.
const std::string RULE =
    "──────────────────────────────────────────────────────────────────────────────\n";

using test::file_node;
using test::folder;

// A root holding files of the given sizes, in index order 1, 2, ...
Tree flat_tree(const std::vector<std::uint64_t>& sizes) {
    // Node 0 is the root, and file i is pushed as node i + 1, matching the child indexes listed
    // here.
    Tree tree;
    std::vector<NodeIndex> children;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        children.push_back(i + 1);
    Node root = folder("r", std::nullopt, children);
    for (const auto size : sizes) {
        // The root's size and disk size are set to the sums over its files, so the totals shown
        // match the files listed.
        root.size += size;
        root.disk_size += size;
    }
    root.file_count = sizes.size();
    tree.push_node(root);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Each file gets its size as both size and disk size, and each is passed 0, the root's
        // index. The names run f1, f2 and onward.
        tree.push_node(
            file_node(std::string("f").append(std::to_string(i + 1)), 0, sizes[i], sizes[i]));
    }
    return tree;
}

// Reduces the selected entries to their node indexes, so results compare as plain vectors in rank
// order.
std::vector<std::size_t> indexes(const std::vector<TopEntry>& entries) {
    std::vector<std::size_t> out;
    for (const auto& entry : entries)
        out.push_back(entry.index);
    return out;
}

// Tracing the second case: indexes 1 and 2 are held first, and index 3, of equal size, does not
// enter. Index 4, of size 9, then replaces index 2, the later-met of the two fives, and 9 is
// listed before 5.
TEST(TopSelection, EqualSizesAtTheBoundaryKeepTheOneMetFirst) {
    // A later candidate of equal size does not displace a held one.
    EXPECT_EQ(indexes(select_top(flat_tree({5, 5, 9}), 2)), (std::vector<std::size_t>{3, 1}));
    // A larger one displaces the latest-met of the smallest.
    EXPECT_EQ(indexes(select_top(flat_tree({5, 5, 5, 9}), 2)), (std::vector<std::size_t>{4, 1}));
    // Equal sizes are listed in the order they were met.
    EXPECT_EQ(indexes(select_top(flat_tree({3, 7, 3, 7}), 4)),
              (std::vector<std::size_t>{2, 4, 1, 3}));
    // A count of zero gives an empty list.
    EXPECT_TRUE(select_top(flat_tree({1, 2}), 0).empty());
    // A count far beyond the candidates reserves nothing for them.
    EXPECT_EQ(select_top(flat_tree({1, 2}), SIZE_MAX).size(), 2u);
}

// Only index 1 is selected. Neither the root at index 0 nor the nodes added by make_room are ever
// ranked, even with room for ten.
TEST(TopSelection, SkipsTheRootAndPlaceholderNodes) {
    Tree tree = flat_tree({4});
    tree.make_room(3);  // two placeholders with empty names
    EXPECT_EQ(indexes(select_top(tree, 10)), (std::vector<std::size_t>{1}));
}

// Ranks are padded to three places, so '  1. ' and '999. ' line up. Rank 1000 is one character
// wider and shifts the rest of its line right instead of being cut.
TEST(TopText, RanksFromAThousandOnPushTheLineRight) {
    // A thousand one-byte files, all of equal size, so rank order is meeting order and f999 sits
    // at rank 999.
    const Tree tree = flat_tree(std::vector<std::uint64_t>(1000, 1));
    const std::string text = top_text(tree, 1000);
    // Each line shows the rank, an icon, the size, the disk size in parentheses, and the path
    // joined from the root's name.
    EXPECT_NE(text.find("\n999. \U0001F4C4          1 B (         1 B)  r/f999\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n1000. \U0001F4C4          1 B (         1 B)  r/f1000\n"),
              std::string::npos);
    EXPECT_TRUE(text.starts_with("Top 1000 by size:\n" + RULE + "  1. "));
    // The header counts the entries listed. The total is the root's 1000 bytes, which stays in
    // bytes because it is below 1024.
    EXPECT_TRUE(text.ends_with(RULE + "Total: 1000 B (disk: 1000 B)\n"));
}

// A tree with no nodes at all, not even a root, so every count is zero.
TEST(Outputs, EmptyTreeGivesZeroTotalsNoChildrenAndNoItems) {
    const Tree empty;
    EXPECT_EQ(summary_text(empty, 0, "/p", 0),
              "═══════════════════════════════════════════════════════════\n"
              "  Path:        /p\n"
              "  Total size:  0 B\n"
              "  Disk size:   0 B\n"
              "  Files:       0\n"
              "  Directories: 0\n"
              "  Scan time:   0ms\n"
              "═══════════════════════════════════════════════════════════\n");
    // json_text gives an optional. For an empty tree it holds text with no children key at all,
    // rather than an empty array.
    const auto json = json_text(build_cli_json(empty, 0, "/p", 0));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(*json,
              "{\n  \"path\": \"/p\",\n  \"total_size\": 0,\n  \"total_size_human\": \"0 B\",\n"
              "  \"total_disk_size\": 0,\n  \"total_disk_size_human\": \"0 B\",\n"
              "  \"file_count\": 0,\n  \"dir_count\": 0,\n  \"skipped_count\": 0,\n"
              "  \"scan_time_ms\": 0\n}\n");
    // The header says Top 0, and a placeholder line takes the list's place between the same two
    // rules.
    EXPECT_EQ(top_text(empty, 10), "Top 0 by size:\n" + RULE + "  (no items found)\n" + RULE +
                                       "Total: 0 B (disk: 0 B)\n");
}

// The Skipped line appears between Directories and Scan time only for a nonzero count. The JSON
// always carries skipped_count, which is zero in the empty-tree test.
TEST(Outputs, SkippedLineAndCountAppearOnlyWhenFoldersWereSkipped) {
    const Tree tree = flat_tree({2048});
    const std::string summary = summary_text(tree, 2, "/mnt", 1234);
    EXPECT_NE(summary.find("  Directories: 1\n  Skipped:     2 (mount points)\n  Scan time:   "
                           "1234ms\n"),
              std::string::npos);
    EXPECT_EQ(summary_text(tree, 0, "/mnt", 5).find("Skipped"), std::string::npos);
    EXPECT_NE(json_text(build_cli_json(tree, 2, "/mnt", 5))->find("\"skipped_count\": 2,"),
              std::string::npos);
}

// The root lists index 2 before index 1, and the children array follows that order rather than
// index order.
TEST(Outputs, JsonChildrenKeepLinkOrderAndCarryCountsOnlyForFolders) {
    Tree tree;
    Node root = folder("r", std::nullopt, {2, 1});
    root.size = 10;
    root.disk_size = 4096;
    root.file_count = 1;
    root.dir_count = 2;
    tree.push_node(root);
    // The folder's name bytes are copied into the JSON unchanged.
    Node broken = folder("\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5", 0, {});
    // Only folders carry file_count and dir_count in the JSON, and this text becomes the folder's
    // error field.
    broken.state = NodeState::error("Permission denied (os error 13)");
    tree.push_node(broken);
    tree.push_node(
        file_node("a\x01"
                  "b\xFF",
                  0, 10, 4096));
    // The path's quotes are escaped. Shifting 1 by 64 needs ScanMillis wider than 64 bits, and the
    // JSON clamps this time to 18446744073709551615, the largest 64-bit unsigned value. 4096 disk
    // bytes read as 4 KiB.
    const auto json = json_text(build_cli_json(tree, 0, "/x/\"q\"", (ScanMillis{1} << 64) + 5));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(*json,
              "{\n"
              "  \"path\": \"/x/\\\"q\\\"\",\n"
              "  \"total_size\": 10,\n"
              "  \"total_size_human\": \"10 B\",\n"
              "  \"total_disk_size\": 4096,\n"
              "  \"total_disk_size_human\": \"4 KiB\",\n"
              "  \"file_count\": 1,\n"
              "  \"dir_count\": 2,\n"
              "  \"skipped_count\": 0,\n"
              "  \"scan_time_ms\": 18446744073709551615,\n"
              "  \"children\": [\n"
              "    {\n"
              "      \"name\": \"a\\u0001b\xEF\xBF\xBD\",\n"
              "      \"size\": 10,\n"
              "      \"size_human\": \"10 B\",\n"
              "      \"disk_size\": 4096,\n"
              "      \"disk_size_human\": \"4 KiB\",\n"
              "      \"is_dir\": false\n"
              "    },\n"
              "    {\n"
              "      \"name\": \"\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5\",\n"
              "      \"size\": 0,\n"
              "      \"size_human\": \"0 B\",\n"
              "      \"disk_size\": 0,\n"
              "      \"disk_size_human\": \"0 B\",\n"
              "      \"is_dir\": true,\n"
              "      \"file_count\": 0,\n"
              "      \"dir_count\": 1,\n"
              "      \"error\": \"Permission denied (os error 13)\"\n"
              "    }\n"
              "  ]\n"
              "}\n");
}

// millis_text prints the full value without clamping: 2^64 × 10 gives the 21 digits
// 184467440737095516160.
TEST(Outputs, ScanTimeDigitsCoverTheWholeRange) {
    EXPECT_EQ(millis_text(0), "0");
    EXPECT_EQ(millis_text((ScanMillis{1} << 64) * 10), "184467440737095516160");
}

}  // namespace
}  // namespace moss
