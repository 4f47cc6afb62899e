// Which nodes the context-menu actions may touch, and what each action does, with the desktop
// stood in for; renames on real files in a temporary folder.
#include "gui/node_actions.h"

#include <gtest/gtest.h>

#include "gui/tab_support.h"
#include "i18n/translations.h"
#include "scanner/scanner.h"
#include "support/temp_dir.h"
#include "tree/collect.h"

namespace moss {
namespace {

using namespace moss::test;
namespace fs = std::filesystem;

// Each case builds a fresh small tab, applies its change, then asks for the node's path twice:
// once for reading (copy and reveal) and once for changing (rename and delete). The table shows
// where the two differ: the root and names holding a lost character still give a read path but are
// refused for change.
TEST(NodeCheck, OnlyNodesWhosePathSurelyNamesThemAreActedOn) {
    // F's name followed by the bytes the file's own comments call U+FFFD, so the read path carries
    // them as they stand while any change is refused.
    const std::string lost = "f\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::function<void(TabState&)> change;
        NodeIndex node;
        std::optional<std::string> read;  // the path for copy and reveal
        bool change_ok;                   // rename and delete
    };
    // Every case with a nullopt read path also refuses change, so a node that cannot be named for
    // reading is never handed to rename or delete.
    const Case cases[] = {
        {"live file", nullptr, F, "/data/R/A/f", true},
        {"live folder", nullptr, B, "/data/R/A/B", true},
        {"out of range", nullptr, 99, std::nullopt, false},
        {"emptied", [](TabState& t) { t.tree.set_name(B, ""); }, B, std::nullopt, false},
        {"below an emptied node", [](TabState& t) { t.tree.set_name(B, ""); }, G, std::nullopt,
         false},
        {"removed", [](TabState& t) { t.remove_node(A); }, A, std::nullopt, false},
        {"below a removed node", [](TabState& t) { t.remove_node(A); }, G, std::nullopt, false},
        {"dot-dot name", [](TabState& t) { t.tree.set_name(A, ".."); }, F, std::nullopt, false},
        {"dot name", [](TabState& t) { t.tree.set_name(F, "."); }, F, std::nullopt, false},
        {"slash in a name", [](TabState& t) { t.tree.set_name(A, "x/y"); }, F, std::nullopt, false},
        {"the root", nullptr, R, "/data/R", false},
        {"root name not the root path's", [](TabState& t) { t.tree.set_name(R, "Other"); }, F,
         std::nullopt, false},
        {"lossy name", [&](TabState& t) { t.tree.set_name(F, lost); }, F, "/data/R/A/" + lost,
         false},
        {"below a lossy name", [&](TabState& t) { t.tree.set_name(A, lost); }, F,
         "/data/R/" + lost + "/f", false},
        {"no root path", [](TabState& t) { t.root_path.reset(); }, F, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tab for each case keeps one case's set_name or remove_node from reaching the next.
        TabState tab = small_tab();
        if (c.change) {
            c.change(tab);
        }
        const auto read = checked_node_path(tab, c.node, NodeUse::Read);
        // Comparing native strings checks the bytes exactly, so a lossy name must reach the read
        // path unaltered.
        EXPECT_EQ(read ? std::optional<std::string>(read->native()) : std::nullopt, c.read);
        const auto change = checked_node_path(tab, c.node, NodeUse::Change);
        EXPECT_EQ(change.has_value(), c.change_ok);
    }
}

// A desktop that records what it was asked.
struct FakeDesktop {
    std::vector<std::string> copied;
    std::vector<fs::path> revealed;
    std::vector<fs::path> trashed;
    // When set, the trash call still records the path and then fails with this text.
    std::optional<std::string> trash_error;

    // The three callbacks go, in order, to copy, reveal and trash, and each captures this, so the
    // FakeDesktop must outlive the services it hands out. Each call builds new callbacks over the
    // same three vectors.
    DesktopServices services() {
        return DesktopServices{[this](std::string_view text) { copied.emplace_back(text); },
                               [this](const fs::path& path) -> Result<void, std::string> {
                                   revealed.push_back(path);
                                   return {};
                               },
                               [this](const fs::path& path) -> Result<void, std::string> {
                                   trashed.push_back(path);
                                   if (trash_error) {
                                       return Unexpected(*trash_error);
                                   }
                                   return {};
                               }};
    }
};

// Copy and Reveal pass the node's full path to the desktop. Rename only opens an edit holding the
// node and its current name.
TEST(NodeActions, EachActionOnALiveNode) {
    TabState tab = small_tab();
    Toasts toasts;
    FakeDesktop desktop;
    carry_out_node_action(tab, F, NodeAction::Copy, toasts, desktop.services());
    carry_out_node_action(tab, B, NodeAction::Reveal, toasts, desktop.services());
    carry_out_node_action(tab, G, NodeAction::Rename, toasts, desktop.services());
    EXPECT_EQ(desktop.copied, (std::vector<std::string>{"/data/R/A/f"}));
    EXPECT_EQ(desktop.revealed, (std::vector<fs::path>{"/data/R/A/B"}));
    ASSERT_TRUE(tab.rename);
    EXPECT_EQ(tab.rename->node, G);
    EXPECT_EQ(tab.rename->name, "g");

    // Deleting B also removes G, the node under edit, because G lies below B (as the "below an
    // emptied node" case shows).
    carry_out_node_action(tab, B, NodeAction::Delete, toasts, desktop.services());
    EXPECT_EQ(desktop.trashed, (std::vector<fs::path>{"/data/R/A/B"}));
    EXPECT_FALSE(tab.is_live_node(B));
    // Before the delete the tree totals 157, so B's subtree accounted for 157 - 107 = 50.
    EXPECT_EQ(tab.tree.total_size(), 107u);
    EXPECT_FALSE(tab.rename);  // its node went with B
    EXPECT_TRUE(toasts.items.empty());
}

// A failed trash call must leave the tree alone: A stays live and the total stays 157. The only
// trace is one error toast whose text is the translated prefix followed by the desktop's own
// message.
TEST(NodeActions, AFailedMoveToTheTrashChangesNothingAndSaysWhy) {
    TabState tab = small_tab();
    Toasts toasts;
    FakeDesktop desktop;
    desktop.trash_error = "Unable to find or create trash directory";
    carry_out_node_action(tab, A, NodeAction::Delete, toasts, desktop.services());
    EXPECT_TRUE(tab.is_live_node(A));
    EXPECT_EQ(tab.tree.total_size(), 157u);
    ASSERT_EQ(toasts.items.size(), 1u);
    EXPECT_EQ(toasts.items[0].kind, ToastKind::Error);
    EXPECT_EQ(toasts.items[0].message,
              "Не удалось переместить в корзину: Unable to find or create trash directory");
}

// Each refusal gives exactly one error toast, rename's first and delete's second, each built by
// filling the action's template with the reason. The scanned root gets kNodeIsScanRoot, while a
// node with no trustworthy path gets kNodePathUnknown.
TEST(NodeActions, RefusedRenameAndDeleteSayWhy) {
    struct Case {
        const char* what;
        std::function<void(TabState&)> change;
        NodeIndex node;
        std::string_view reason;
    };
    const Case cases[] = {
        {"the scanned folder", nullptr, R, kNodeIsScanRoot},
        {"out of range", nullptr, 99, kNodePathUnknown},
        {"removed", [](TabState& t) { t.remove_node(A); }, F, kNodePathUnknown},
        {"dot-dot name", [](TabState& t) { t.tree.set_name(A, ".."); }, F, kNodePathUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TabState tab = small_tab();
        if (c.change) {
            c.change(tab);
        }
        Toasts toasts;
        FakeDesktop desktop;
        carry_out_node_action(tab, c.node, NodeAction::Rename, toasts, desktop.services());
        // Delete is tried even after Rename was refused, so both refusals must show and neither
        // may call the trash.
        carry_out_node_action(tab, c.node, NodeAction::Delete, toasts, desktop.services());
        EXPECT_FALSE(tab.rename);
        EXPECT_TRUE(desktop.trashed.empty());
        ASSERT_EQ(toasts.items.size(), 2u);
        EXPECT_EQ(toasts.items[0].kind, ToastKind::Error);
        EXPECT_EQ(toasts.items[0].message, fill_placeholder(kRenameFailed, c.reason));
        EXPECT_EQ(toasts.items[1].kind, ToastKind::Error);
        EXPECT_EQ(toasts.items[1].message, fill_placeholder(kTrashFailed, c.reason));
    }
}

// A scanned tab over a real folder whose own name is not UTF-8, holding names that display with
// U+FFFD: some spelled with it, some with bytes it stands for.
struct OddNamesTab {
    // The root folder's own name holds a byte that is not UTF-8, so odd.root() is the exact path
    // on disk while the tree shows the name with a replacement character.
    static constexpr const char* kRoot = "root\xFF";
    testing::TempDir dir;
    TabState tab{T0};

    OddNamesTab() {
        // The two twin names display alike once scanned. The gone entry is created only so it can
        // be removed after the scan.
        for (const char* name : {"plain.txt", "lit\xEF\xBF\xBD.txt", "bad\xFF.txt",
                                 "twin\xEF\xBF\xBD", "twin\xFF", "gone\xEF\xBF\xBD"}) {
            dir.file(std::string(kRoot) + "/" + name, 3);
        }
        dir.file(std::string(kRoot) + "/dir\xEF\xBF\xBD/inner.txt", 3);
        // A real scan is used here because only the scanner turns these disk names into displayed
        // names.
        ScanHandle scan = start_scan(root(), ScanConfig::for_hdd());
        tab.tree = collect_cli_events(scan).tree;
        tab.root_path = root();
        // Removing the file after the scan leaves a live node whose file no longer exists on disk.
        fs::remove(root() / "gone\xEF\xBF\xBD");
    }
    fs::path root() const { return dir.path() / kRoot; }

    // The first node under `parent` with this displayed name.
    NodeIndex find(std::string_view shown, NodeIndex parent) const {
        // Only the first match is returned, so for the twins this finds one of them; the loop at
        // the end checks both.
        for (NodeIndex child : tab.tree.node(parent).children()) {
            if (tab.tree.node(child).name() == shown) {
                return child;
            }
        }
        // On a miss the test is marked failed and 999 is returned so the caller can go on.
        ADD_FAILURE() << "no node " << shown;
        return 999;
    }
    NodeIndex find(std::string_view shown) const { return find(shown, tab.tree.root); }
};

TEST(NodeActions, NamesWithReplacementCharactersAreActedOnWhenTheDiskNamesThemExactly) {
    OddNamesTab odd;
    // The shown root name differs from the disk name, yet children below it must still resolve to
    // odd.root().
    ASSERT_EQ(odd.tab.tree.node(odd.tab.tree.root).name(), "root\xEF\xBF\xBD");
    const std::string shown_twin = "twin\xEF\xBF\xBD";
    struct Case {
        const char* what;
        NodeIndex node;
        std::optional<fs::path> acted_on;  // else refused with `reason`
        std::string reason;
    };
    const NodeIndex literal_dir = odd.find("dir\xEF\xBF\xBD");
    // A case with acted_on must be revealed and opened for rename at that exact disk path.
    // Otherwise both actions are refused with the reason, which for the removed file is the
    // operating system's error text.
    const Case cases[] = {
        {"below a root whose name is not UTF-8", odd.find("plain.txt"), odd.root() / "plain.txt",
         ""},
        {"spelled with U+FFFD", odd.find("lit\xEF\xBF\xBD.txt"), odd.root() / "lit\xEF\xBF\xBD.txt",
         ""},
        {"below a folder spelled with U+FFFD", odd.find("inner.txt", literal_dir),
         odd.root() / "dir\xEF\xBF\xBD/inner.txt", ""},
        {"bytes that are not UTF-8", odd.find("bad\xEF\xBF\xBD.txt"), std::nullopt,
         std::string(kNodeNameLostBytes)},
        {"two entries that display alike", odd.find(shown_twin), std::nullopt,
         std::string(kNodeNameShared)},
        {"gone from the disk", odd.find("gone\xEF\xBF\xBD"), std::nullopt,
         "No such file or directory (os error 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TabState& tab = odd.tab;
        // All cases share one tab, so an edit left open by an earlier case is cleared first.
        tab.rename.reset();
        Toasts toasts;
        FakeDesktop desktop;
        carry_out_node_action(tab, c.node, NodeAction::Reveal, toasts, desktop.services());
        carry_out_node_action(tab, c.node, NodeAction::Rename, toasts, desktop.services());
        if (c.acted_on) {
            EXPECT_EQ(desktop.revealed, (std::vector<fs::path>{*c.acted_on}));
            ASSERT_TRUE(tab.rename);
            EXPECT_EQ(tab.rename->node, c.node);
            EXPECT_TRUE(toasts.items.empty());
            // The path used for changes must match the revealed path byte for byte.
            const auto path = checked_node_path(tab, c.node, NodeUse::Change);
            ASSERT_TRUE(path);
            EXPECT_EQ(path->native(), c.acted_on->native());
            continue;
        }
        EXPECT_FALSE(tab.rename);
        // Delete is tried only on refused nodes, so the files that can be acted on are never
        // trashed.
        carry_out_node_action(tab, c.node, NodeAction::Delete, toasts, desktop.services());
        EXPECT_TRUE(desktop.trashed.empty());
        EXPECT_TRUE(tab.is_live_node(c.node));
        ASSERT_EQ(toasts.items.size(), 2u);
        EXPECT_EQ(toasts.items[0].message, fill_placeholder(kRenameFailed, c.reason));
        EXPECT_EQ(toasts.items[1].message, fill_placeholder(kTrashFailed, c.reason));
    }
    // The second twin is refused the same way.
    const auto twins = odd.tab.tree.node(odd.tab.tree.root).children();
    // Both entries showing shown_twin must be refused with kNodeNameShared, not just the one find
    // returned.
    std::size_t refused = 0;
    for (NodeIndex child : twins) {
        if (odd.tab.tree.node(child).name() == shown_twin) {
            const auto path = checked_node_path(odd.tab, child, NodeUse::Change);
            ASSERT_FALSE(path);
            EXPECT_EQ(path.error(), kNodeNameShared);
            ++refused;
        }
    }
    // Exactly two children display as the twin name, one for each twin file created.
    EXPECT_EQ(refused, 2u);
}

// rename_node reports success with its return value. A name spelled with the replacement character
// still names the file exactly, so the rename happens on disk.
TEST(RenameNode, ANameSpelledWithAReplacementCharacterIsRenamedOnDisk) {
    OddNamesTab odd;
    Toasts toasts;
    const NodeIndex literal = odd.find("lit\xEF\xBF\xBD.txt");
    EXPECT_TRUE(rename_node(odd.tab, literal, "renamed.txt", toasts));
    EXPECT_TRUE(fs::exists(odd.root() / "renamed.txt"));
    EXPECT_FALSE(fs::exists(odd.root() / "lit\xEF\xBF\xBD.txt"));
    EXPECT_TRUE(toasts.items.empty());

    // One whose bytes were lost: the file keeps its name and the toast says why.
    EXPECT_FALSE(rename_node(odd.tab, odd.find("bad\xEF\xBF\xBD.txt"), "x.txt", toasts));
    EXPECT_TRUE(fs::exists(odd.root() / "bad\xFF.txt"));
    EXPECT_FALSE(fs::exists(odd.root() / "x.txt"));
    ASSERT_EQ(toasts.items.size(), 1u);
    EXPECT_EQ(toasts.items[0].kind, ToastKind::Error);
    EXPECT_EQ(toasts.items[0].message, fill_placeholder(kRenameFailed, kNodeNameLostBytes));
}

TEST(NodeActions, RefusedNodesReachNoDesktopCall) {
    // Before the check, an emptied or unknown index gave the scan's parent folder as the path.
    for (const NodeIndex node : {R, NodeIndex{99}}) {
        TabState tab = small_tab();
        Toasts toasts;
        FakeDesktop desktop;
        for (NodeAction action : {NodeAction::Rename, NodeAction::Delete}) {
            carry_out_node_action(tab, node, action, toasts, desktop.services());
        }
        EXPECT_TRUE(desktop.trashed.empty());
        EXPECT_FALSE(tab.rename);
        EXPECT_EQ(tab.tree.total_size(), 157u);
    }
    TabState tab = small_tab();
    // An emptied name refuses even Copy and Reveal, unlike the root, which still gives a read
    // path.
    tab.tree.set_name(B, "");
    Toasts toasts;
    FakeDesktop desktop;
    for (NodeAction action :
         {NodeAction::Copy, NodeAction::Reveal, NodeAction::Rename, NodeAction::Delete}) {
        carry_out_node_action(tab, B, action, toasts, desktop.services());
    }
    EXPECT_TRUE(desktop.copied.empty());
    EXPECT_TRUE(desktop.revealed.empty());
    EXPECT_TRUE(desktop.trashed.empty());
}

// A tab over a real folder holding the files "a.txt" and "b.txt".
struct RealTab {
    testing::TempDir dir;
    TabState tab{T0};

    RealTab() {
        testing::write_text(dir / "a.txt", "alpha");
        testing::write_text(dir / "b.txt", "bravo");
        // Index 0 is the root with children 1 and 2. Each file's size of 5 matches the five bytes
        // written to it.
        Node root = folder(root_name_of(dir.path()), std::nullopt, {1, 2});
        tab.tree.push_node(root);
        tab.tree.push_node(file_node("a.txt", 0, 5));
        tab.tree.push_node(file_node("b.txt", 0, 5));
        tab.root_path = dir.path();
        // Starting clean lets the test see that only a successful rename marks the tab dirty.
        tab.dirty = false;
    }
};

TEST(RenameNode, RenamesOnDiskAndInTheTreeButNeverOverwrites) {
    RealTab real;
    TabState& tab = real.tab;
    Toasts toasts;
    // Empty, dot, dot-dot and slash names are turned down before reaching the disk: the file keeps
    // its text, no toast is raised and the tab stays clean.
    for (const char* refused : {"", ".", "..", "x/y"}) {
        rename_node(tab, 1, refused, toasts);
        EXPECT_EQ(testing::read_text(real.dir / "a.txt"), "alpha") << refused;
    }
    EXPECT_FALSE(tab.dirty);
    EXPECT_TRUE(toasts.items.empty());

    // Renaming onto an existing b.txt must not overwrite it. The refusal leaves both files and the
    // tree name unchanged and shows the operating system's error.
    rename_node(tab, 1, "b.txt", toasts);
    EXPECT_EQ(testing::read_text(real.dir / "a.txt"), "alpha");
    EXPECT_EQ(testing::read_text(real.dir / "b.txt"), "bravo");
    EXPECT_EQ(tab.tree.node(1).name(), "a.txt");
    ASSERT_EQ(toasts.items.size(), 1u);
    EXPECT_EQ(toasts.items[0].kind, ToastKind::Error);
    EXPECT_EQ(toasts.items[0].message, "Не удалось переименовать: File exists (os error 17)");

    // A free name moves the file, renames the node, marks the tab dirty and asks for a new layout.
    rename_node(tab, 1, "c.txt", toasts);
    EXPECT_FALSE(fs::exists(real.dir / "a.txt"));
    EXPECT_EQ(testing::read_text(real.dir / "c.txt"), "alpha");
    EXPECT_EQ(tab.tree.node(1).name(), "c.txt");
    EXPECT_TRUE(tab.dirty);
    EXPECT_TRUE(tab.relayout_due);

    // A file that has gone from the disk: an error toast, the tree keeps its name.
    fs::remove(real.dir / "b.txt");
    // The disk rename fails because b.txt is gone, so the tree keeps the old name and the newest
    // toast carries the error.
    rename_node(tab, 2, "d.txt", toasts);
    EXPECT_EQ(tab.tree.node(2).name(), "b.txt");
    EXPECT_EQ(toasts.items.back().message,
              "Не удалось переименовать: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace moss
