// The treemap's pure core: filters, folding, the squarified layout, recorded rows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "gui/treemap/child_items.h"
#include "gui/treemap/fingerprint.h"
#include "gui/treemap/name_filters.h"
#include "gui/treemap/squarify.h"
#include "gui/treemap/structure.h"
#include "treemap_tree_support.h"

namespace moss {
namespace {

using test::numbered;
using test::TreeMaker;

// Category matching is case-insensitive and goes by the last extension only, so "a.rs.txt" is not
// Code. A bare word such as "md" or "mp4" counts as that extension. A trailing dot leaves no
// extension, so "clip." is not Video. All accepts any name, and a Cyrillic upper-case name with
// ".JPG" is still an image.
TEST(NameFilters, CategoriesAndGlobs) {
    struct Case {
        FileCategory category;
        const char* name;
        bool match;
    };
    const Case categories[] = {
        {FileCategory::Video, "Movie.MKV", true}, {FileCategory::Archives, "archive.tar.gz", true},
        {FileCategory::Video, "clip.", false},    {FileCategory::Documents, "md", true},
        {FileCategory::Video, "mp4", true},       {FileCategory::Code, "a.rs.txt", false},
        {FileCategory::All, "anything.", true},   {FileCategory::Images, "ФОТО.JPG", true},
    };
    for (const Case& c : categories) {
        EXPECT_EQ(matches_file_category(c.category, c.name), c.match) << c.name;
    }
    struct Glob {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Glob globs[] = {
        {"a?c", "ABC", true},
        {"a?c", "aéc", false},
        {"a??c", "aéc", true},
        {"a*c", "aéc", true},
        {"", "", true},
        {"", "x", false},
        {"*", "", true},
        {"*", "anything", true},
        {"*.mp4", "clip.MP4", true},
        {"*sample*", "sample.mp4", true},
        {"*sample*", "clip.mp4", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b", "aXbY", false},
        {"*", "*", true},
        {"ПАПКА*", "папка1", true},
    };
    for (const Glob& g : globs) {
        EXPECT_EQ(glob_match_ci(g.pattern, g.name), g.match) << g.pattern << " ~ " << g.name;
    }
}

// Buckets round area / 500 half up, with a floor of 1. So 749 gives 1.498 and bucket 1, 750 gives
// 1.5 and bucket 2, and 1250 gives 2.5 and bucket 3. Negative and NaN areas fall to 1. Areas
// beyond the 32-bit range saturate to 0xFFFFFFFF instead of being converted out of range.
TEST(AreaBucket, StepsOf500AndSafeConversion) {
    const std::pair<float, std::uint32_t> cases[] = {
        {0.0f, 1},    {250.0f, 1},  {749.0f, 1},          {750.0f, 2},
        {1000.0f, 2}, {1100.0f, 2}, {1249.0f, 2},         {1250.0f, 3},
        {-5.0f, 1},   {NAN, 1},     {1e30f, 0xFFFFFFFFu}, {INFINITY, 0xFFFFFFFFu},
    };
    for (const auto& [area, bucket] : cases) {
        EXPECT_EQ(area_bucket(area), bucket) << area;
    }
}

// Optional include and exclude globs; nullopt means that side does not filter.
struct Filters {
    std::optional<std::string> include;
    std::optional<std::string> exclude;
};

// Category All leaves the globs as the only filter, so each test controls visibility through
// Filters alone.
ChildSource source_of(const TreeMaker& t, const Filters& f, SizeMode mode = SizeMode::FileSize) {
    return ChildSource{t.tree, mode, FileCategory::All, f.include, f.exclude};
}

TEST(ChildItems, FoldingTable) {
    // Sizes are checked against the fold limit min(1 MiB, 100 / area × total).
    TreeMaker t;
    const NodeIndex empties = t.folder(0, "empties");
    for (int i = 0; i < 3; ++i) {
        t.file(empties, numbered("e", i), 0);
    }
    Filters none;
    const ChildSource src = source_of(t, none);

    // The limit here is 100 / 10,000 × 0 = 0, and a zero-byte file still folds at a limit of 0.
    // All three become one Other item of size 0. OtherSummary holds bytes first, then file count.
    ChildItems only_empty = fold_child_items(src, empties, 10'000.0f);
    ASSERT_EQ(only_empty.items.size(), 1u);
    EXPECT_EQ(only_empty.items[0], (ChildItem{OTHER_ITEM_ID, 0}));
    EXPECT_EQ(only_empty.other, (OtherSummary{0, 3}));

    const NodeIndex tiny = t.folder(0, "tiny");
    t.file(tiny, "a", 3);
    t.file(tiny, "b", 0);
    // 100 / 1e6 × 3 is below 1: nothing folds, not even the empty file.
    ChildItems big_rect = fold_child_items(src, tiny, 1'000'000.0f);
    EXPECT_FALSE(big_rect.other);
    EXPECT_EQ(big_rect.items.size(), 2u);
    // Area 0 or below (or NaN): the limit is 1 MiB.
    for (float area : {0.0f, -10.0f, NAN}) {
        // With a 1 MiB limit both the 3-byte and the 0-byte file fold, giving 3 bytes over 2
        // files.
        ChildItems zero = fold_child_items(src, tiny, area);
        EXPECT_EQ(zero.other, (OtherSummary{3, 2})) << area;
    }

    const NodeIndex mixed = t.folder(0, "mixed");
    const NodeIndex empty_dir = t.folder(mixed, "emptydir", 0);
    const NodeIndex big = t.file(mixed, "big", 2'000'000);
    t.file(mixed, "equal", 10);
    for (int i = 0; i < 5; ++i) {
        t.file(mixed, numbered("s", i), 2);
    }
    // 2,000,020 bytes over 100 px² give the 1 MiB limit: every file but "big" folds, the empty
    // folder never does.
    ChildItems m = fold_child_items(src, mixed, 100.0f);
    // "equal" (10 bytes) and five 2-byte files fold into 20 bytes over 6 files.
    EXPECT_EQ(m.other, (OtherSummary{20, 6}));
    ASSERT_EQ(m.items.size(), 3u);
    // Items come out largest first: "big", then the Other item of 20, then the 0-byte folder last.
    EXPECT_EQ(m.items[0], (ChildItem{big, 2'000'000}));
    EXPECT_EQ(m.items[1], (ChildItem{OTHER_ITEM_ID, 20}));
    EXPECT_EQ(m.items[2], (ChildItem{empty_dir, 0}));
}

// Area −1 gives the 1 MiB limit, so x and y fold into an Other item of 10 bytes. The folder "sub",
// also 10, stays a child because folders do not fold, and on a size tie it sorts ahead of the
// Other item.
TEST(ChildItems, OtherItemSortsBehindAnEqualChild) {
    TreeMaker t;
    const NodeIndex d = t.folder(0, "d");
    const NodeIndex sub = t.folder(d, "sub", 10);
    t.file(d, "x", 6);
    t.file(d, "y", 4);
    Filters none;
    ChildItems items = fold_child_items(source_of(t, none), d, -1.0f);
    ASSERT_EQ(items.items.size(), 2u);
    EXPECT_EQ(items.items[0].id, sub);
    EXPECT_EQ(items.items[1].id, OTHER_ITEM_ID);
}

TEST(ChildItems, OtherBlockFilesKeepsTheHundredLargestInChildrenOrderOnTies) {
    TreeMaker t;
    const NodeIndex d = t.folder(0, "d");
    std::vector<NodeIndex> ids;
    for (int i = 0; i < 150; ++i) {
        ids.push_back(t.file(d, numbered("f", i), static_cast<std::uint64_t>(i % 50)));
    }
    Filters none;
    const ChildSource src = source_of(t, none);
    // All 150 files fold, and the sizes i % 50 repeat three times, so the bytes are 3 × (0 + … +
    // 49) = 3 × 1225.
    EXPECT_EQ(fold_child_items(src, d, 0.0f).other, (OtherSummary{3 * 1225, 150}));
    // The Other block lists at most 100 files, largest first. The three 49-byte files tie and keep
    // the order they have among the children.
    const OtherBlockFiles files = fold_other_block_files(src, d, 0.0f);
    ASSERT_EQ(files.size(), 100u);
    EXPECT_EQ(files[0], (ChildItem{ids[49], 49}));
    EXPECT_EQ(files[1], (ChildItem{ids[99], 49}));
    EXPECT_EQ(files[2], (ChildItem{ids[149], 49}));
    for (std::size_t i = 1; i < files.size(); ++i) {
        EXPECT_GE(files[i - 1].size, files[i].size);
    }
}

TEST(ChildItems, FiltersHideFilesOnlyAndSkipPlaceholders) {
    TreeMaker t;
    const NodeIndex d = t.folder(0, "d");
    const NodeIndex clip = t.file(d, "clip.mp4", 5);
    t.file(d, "sample.mp4", 5);
    t.file(d, "notes.txt", 5);
    const NodeIndex sub = t.folder(d, "sub.txt");
    t.tree.append_child(d, 999);  // outside the arena
    const NodeIndex placeholder = t.tree.push_node(Node::filler());
    t.tree.append_child(d, placeholder);

    // The include glob keeps the two .mp4 files and the exclude glob then drops sample.mp4. The
    // folder "sub.txt" fails the include glob yet stays, because filters only hide files. Index
    // 999 and the filler node are skipped.
    Filters f{std::string("*.mp4"), std::string("*sample*")};
    std::vector<ChildItem> shown = visible_children(source_of(t, f), d);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].id, clip);
    EXPECT_EQ(shown[1].id, sub);

    // An empty include pattern matches only an empty name, so every file is hidden and only the
    // folder is left.
    Filters empty_include{std::string(""), std::nullopt};
    shown = visible_children(source_of(t, empty_include), d);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, sub);

    EXPECT_TRUE(visible_children(source_of(t, f), clip).empty());  // a file
    // An index beyond the tree gives no children instead of failing.
    EXPECT_TRUE(visible_children(source_of(t, f), 12345).empty());
}

TEST(ChildItems, TotalsSaturateInsteadOfWrapping) {
    TreeMaker t;
    const NodeIndex d = t.folder(0, "d");
    // Worked number: 2 × (2⁶⁴ − 6) + 16 wraps to 4. That would set the limit to 100 / 1000 × 4 =
    // 0.4, below 1, and nothing would fold. The saturated total keeps the 1 MiB limit, so the two
    // small files (7 + 9 = 16 bytes) fold.
    const std::uint64_t huge = ~std::uint64_t{0} - 5;
    t.file(d, "sparse1", huge);
    t.file(d, "sparse2", huge);
    t.file(d, "small1", 7);
    t.file(d, "small2", 9);
    Filters none;
    // A wrapped total would be tiny and fold nothing; the saturated one keeps the 1 MiB limit.
    ChildItems items = fold_child_items(source_of(t, none), d, 1000.0f);
    EXPECT_EQ(items.other, (OtherSummary{16, 2}));
    // The two near-2⁶⁴ items must still produce finite rectangles.
    const std::vector<TreemapItem> cells = layout_treemap(items.items, Rect{0, 0, 100, 100}, 4);
    for (const TreemapItem& c : cells) {
        EXPECT_TRUE(rect_is_finite(c.rect));
    }
}

// Ids run 1, 2, 3… in argument order. Callers pass sizes largest first, the order the layout
// expects.
std::vector<ChildItem> folders(std::initializer_list<std::uint64_t> sizes) {
    std::vector<ChildItem> out;
    std::uint64_t id = 1;
    for (std::uint64_t s : sizes) {
        out.push_back(ChildItem{id++, s});
    }
    return out;
}

// Cells are compared in order within 0.01 px. The ASSERT on the count returns from this helper
// only, leaving the calling test running.
void expect_cells(const std::vector<TreemapItem>& cells, const std::vector<Rect>& want) {
    ASSERT_EQ(cells.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(cells[i].rect.min_x, want[i].min_x, 0.01) << i;
        EXPECT_NEAR(cells[i].rect.min_y, want[i].min_y, 0.01) << i;
        EXPECT_NEAR(cells[i].rect.max_x, want[i].max_x, 0.01) << i;
        EXPECT_NEAR(cells[i].rect.max_y, want[i].max_y, 0.01) << i;
    }
}

TEST(LayoutTreemap, WorkedExamples) {
    // The rectangle is 240,000 px² for 24 units, so each unit is 10,000 px². Sizes 6 + 6 make a
    // column 120,000 / 400 = 300 wide. Sizes 4 + 3 make a row 70,000 / 300 = 233.33 tall, with 4
    // taking 40,000 / 233.33 = 171.43 of its width. Sizes 2, 2 and 1 share the last 300 × 166.67
    // strip at widths 120, 120 and 60.
    expect_cells(layout_treemap(folders({6, 6, 4, 3, 2, 2, 1}), Rect{0, 0, 600, 400}, 4),
                 {{0, 0, 300, 200},
                  {0, 200, 300, 400},
                  {300, 0, 471.43f, 233.33f},
                  {471.43f, 0, 600, 233.33f},
                  {300, 233.33f, 420, 400},
                  {420, 233.33f, 540, 400},
                  {540, 233.33f, 600, 400}});
    // Four equal items fill the square as quadrants, left column first.
    expect_cells(layout_treemap(folders({1, 1, 1, 1}), Rect{0, 0, 100, 100}, 4),
                 {{0, 0, 50, 50}, {0, 50, 50, 100}, {50, 0, 100, 50}, {50, 50, 100, 100}});
    // A 3:1 split of a 400-wide strip gives widths of 300 and 100.
    expect_cells(layout_treemap(folders({300, 100}), Rect{0, 0, 400, 100}, 4),
                 {{0, 0, 300, 100}, {300, 0, 400, 100}});
}

TEST(LayoutTreemap, MinimumSideAndDegenerateRectangles) {
    // One item fills the rectangle; a 3-px-high one drops it unless it is the Other item.
    expect_cells(layout_treemap(folders({5}), Rect{0, 0, 50, 40}, 4), {{0, 0, 50, 40}});
    EXPECT_TRUE(layout_treemap(folders({5}), Rect{0, 0, 50, 3}, 4).empty());
    const std::vector<ChildItem> other{{OTHER_ITEM_ID, 5}};
    EXPECT_EQ(layout_treemap(other, Rect{0, 0, 50, 3}, 4).size(), 1u);
    // An Other item far below the minimum area is still placed, however thin its strip.
    std::vector<ChildItem> with_other = folders({1'000'000});
    with_other.push_back(ChildItem{OTHER_ITEM_ID, 1});
    const std::vector<TreemapItem> cells = layout_treemap(with_other, Rect{0, 0, 200, 100}, 4);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].id, OTHER_ITEM_ID);
    // A folder below 16 px² gets no cell; the others share the whole rectangle.
    const std::vector<TreemapItem> dropped =
        layout_treemap(folders({1000, 1000, 1}), Rect{0, 0, 100, 50}, 4);
    expect_cells(dropped, {{0, 0, 50, 50}, {50, 0, 100, 50}});
    // Width below 1, NaN, infinite, zero sizes: nothing, and never a non-finite cell.
    const Rect bad[] = {{0, 0, 0.9f, 100},
                        {0, 0, NAN, 100},
                        {0, 0, INFINITY, 100},
                        {10, 10, 0, 0},
                        {0, NAN, 100, 100}};
    for (const Rect& r : bad) {
        EXPECT_TRUE(layout_treemap(folders({3, 2, 1}), r, 4).empty());
    }
    // With only zero sizes there is no area to share, so nothing is placed.
    EXPECT_TRUE(layout_treemap(folders({0, 0}), Rect{0, 0, 100, 100}, 4).empty());
    EXPECT_TRUE(layout_treemap({}, Rect{0, 0, 100, 100}, 4).empty());
}

// Sparse files of 8 EiB each: measured against a total that saturated, every one would seem to
// fill half the rectangle and pass the minimum area, however many there are.
TEST(LayoutTreemap, ItemsThatSaturateTheTotalAreMeasuredByTheirRealSum) {
    // Three of these sum past 2⁶⁴, so a uint64 total saturates. A double sum keeps each one at a
    // true third.
    constexpr std::uint64_t kEightEiB = (std::uint64_t{1} << 63) - 1;
    const Rect rect{0, 0, 1000, 500};
    double kept_total = 0;
    const std::vector<ChildItem> many(50'000, ChildItem{1, kEightEiB});
    // The real sum gives each entry 500,000 / 50,000 = 10 px², below the 16 px² minimum, so none
    // are kept.
    EXPECT_TRUE(layout_entries(many, rect, 4, kept_total).empty()) << "10 px² each";
    const std::vector<TreemapItem> thirds =
        layout_treemap(folders({kEightEiB, kEightEiB, kEightEiB}), rect, 4);
    ASSERT_EQ(thirds.size(), 3u);
    for (const TreemapItem& cell : thirds) {
        EXPECT_NEAR(cell.rect.width() * cell.rect.height(), 500'000.0f / 3.0f, 1.0f);
    }
}

TEST(LayoutTreemap, HundredThousandEntriesNeedNoDeepStack) {
    std::vector<ChildItem> items;
    for (std::uint64_t i = 0; i < 100'000; ++i) {
        items.push_back(ChildItem{i, 1000});
    }
    // Each entry's share is 2,073,600 / 100,000 ≈ 20.7 px², just above the 16 px² minimum area.
    const std::vector<TreemapItem> cells = layout_treemap(items, Rect{0, 0, 1920, 1080}, 4);
    // Rows of equal cells here come out thinner than the minimum side, so few are placed; what
    // matters is that one row per loop turn never deepens the stack.
    for (const TreemapItem& c : cells) {
        ASSERT_GE(c.rect.width(), 4.0f);
        ASSERT_LE(c.rect.max_x, 1920.01f);
    }
}

// A seeded generator makes the 400 random rounds repeatable. Each round checks the fast row
// builder against the reference on the same sorted input, in both orientations.
TEST(BuildRow, ShortcutGivesTheSameRowsAsTheFullBadness) {
    std::mt19937_64 rng(42);
    for (int round = 0; round < 400; ++round) {
        const std::size_t n = 1 + rng() % 60;
        std::vector<LayoutEntry> entries;
        double total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Heavy-tailed, with ties and zeros.
            const double size =
                (rng() % 7 == 0) ? 0.0 : std::floor(std::pow(2.0, (rng() % 4000) / 100.0));
            entries.push_back(LayoutEntry{i, size});
            total += size;
        }
        // Entries are sorted largest first, with ties kept in order, as the layout receives them.
        std::stable_sort(
            entries.begin(), entries.end(),
            [](const LayoutEntry& a, const LayoutEntry& b) { return a.size > b.size; });
        // A round whose sizes are all zero has no area to divide and is skipped.
        if (!(total > 0)) {
            continue;
        }
        const Rect rect{0, 0, static_cast<float>(1 + rng() % 2000),
                        static_cast<float>(1 + rng() % 2000)};
        for (bool vertical : {true, false}) {
            ASSERT_EQ(build_row(entries, rect, total, vertical),
                      build_row_reference(entries, rect, total, vertical))
                << round;
        }
    }
}

TEST(Fingerprint, SipHashVectorsAndSetSemantics) {
    // Reference SipHash-2-4 vectors, key 00..0f: the same code runs 1-3 with other round counts.
    std::vector<std::uint8_t> message;
    const std::uint64_t k0 = 0x0706050403020100ull;
    const std::uint64_t k1 = 0x0F0E0D0C0B0A0908ull;
    EXPECT_EQ(siphash(message, k0, k1, 2, 4), 0x726fdb47dd0e0e31ull);
    for (std::uint8_t i = 0; i < 15; ++i) {
        message.push_back(i);
    }
    EXPECT_EQ(siphash(message, k0, k1, 2, 4), 0xa129ca6149be45e5ull);

    const std::uint64_t a[] = {5, 1, 3, 3};
    const std::uint64_t b[] = {1, 3, 5};
    const std::uint64_t c[] = {1, 3, 6};
    // The fingerprint ignores order and duplicates, so {5, 1, 3, 3} and {1, 3, 5} hash alike.
    EXPECT_EQ(child_ids_fingerprint(a), child_ids_fingerprint(b));
    EXPECT_NE(child_ids_fingerprint(b), child_ids_fingerprint(c));
    const std::uint8_t zero_count[8] = {};
    EXPECT_EQ(child_ids_fingerprint({}), siphash(zero_count, 0, 0, 1, 3));
    // The word-by-word form equals SipHash-1-3 of the written-out message.
    std::mt19937_64 rng(3);
    for (std::size_t n : {1u, 2u, 7u, 31u, 32u, 33u, 1000u}) {
        std::vector<std::uint64_t> ids;
        for (std::size_t i = 0; i < n; ++i) {
            ids.push_back(rng() % 5000);
        }
        std::vector<std::uint64_t> set = ids;
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        // The message is the count of distinct ids followed by each distinct id in ascending
        // order. Every value is written as 8 little-endian bytes.
        std::vector<std::uint8_t> bytes;
        auto put = [&](std::uint64_t v) {
            for (int i = 0; i < 8; ++i) {
                bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        };
        put(set.size());
        for (std::uint64_t id : set) {
            put(id);
        }
        EXPECT_EQ(child_ids_fingerprint(ids), siphash(bytes, 0, 0, 1, 3)) << n;
    }
}

TEST(Structure, ReuseKeepsRowsWithinThirtyPercentOfTheAspect) {
    const std::vector<ChildItem> items = folders({60, 50, 40, 30, 20, 10, 5});
    const FreshLayout first = fresh_layout(items, Rect{0, 0, 800, 600}, 4);
    ASSERT_FALSE(first.structure.rows.empty());
    // The recorded aspect is width / height of the rectangle laid out.
    EXPECT_EQ(first.structure.aspect, 800.0f / 600.0f);
    // The recorded rows reproduce the fresh cells in the same rectangle.
    EXPECT_EQ(place_recorded_rows(first.structure, items, Rect{0, 0, 800, 600}, 4), first.cells);

    // 900 / 600 = 1.5 is 1.125 times the recorded 1.333, inside the 30 % band. 1200 / 600 = 2 is
    // 1.5 times, outside it.
    EXPECT_TRUE(structure_fits(first.structure, items, Rect{0, 0, 900, 600}));
    EXPECT_FALSE(structure_fits(first.structure, items, Rect{0, 0, 1200, 600}));
    std::vector<ChildItem> fewer = items;
    fewer.pop_back();
    // Dropping a child changes the set of children, so the structure no longer fits.
    EXPECT_FALSE(structure_fits(first.structure, fewer, Rect{0, 0, 800, 600}));

    // Reused rows keep their members when a child shrinks.
    std::vector<ChildItem> shrunk = items;
    // Item 1 now falls from largest to 20. The recorded rows still place it first, ahead of larger
    // items, instead of resorting.
    shrunk[0].size = 20;
    const std::vector<TreemapItem> cells =
        place_recorded_rows(first.structure, shrunk, Rect{0, 0, 900, 600}, 4);
    ASSERT_EQ(cells.size(), items.size());
    std::size_t k = 0;
    for (const TreemapRow& row : first.structure.rows) {
        for (std::uint64_t id : row.ids) {
            EXPECT_EQ(cells[k++].id, id);
        }
    }

    // An empty folder records no rows and the empty set's fingerprint.
    const FreshLayout empty = fresh_layout({}, Rect{0, 0, 800, 600}, 4);
    EXPECT_TRUE(empty.cells.empty());
    EXPECT_TRUE(empty.structure.rows.empty());
    EXPECT_EQ(empty.structure.ids_fingerprint, child_ids_fingerprint({}));
    // An empty structure fits an empty child list at any aspect.
    EXPECT_TRUE(structure_fits(empty.structure, {}, Rect{0, 0, 800, 600}));
}

TEST(Structure, RowsAreRecordedEvenForDroppedSingleEntries) {
    // The last single entry lands in a strip too thin for it: dropped, but its row is kept.
    std::vector<TreemapItem> cells;
    std::vector<TreemapRow> rows;
    const LayoutEntry entries[] = {{1, 1000}, {2, 1}};
    // Entry 2 would get 10,000 / 1,001 ≈ 10 px², under the 16 px² minimum.
    squarify(entries, Rect{0, 0, 100, 100}, 1001, 4, cells, &rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].ids, std::vector<std::uint64_t>{2});
    EXPECT_EQ(cells.size(), 1u);
}

}  // namespace
}  // namespace moss
