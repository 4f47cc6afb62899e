/*
 * Checks that a tab's node still maps to one exact path on disk, then carries out copy, reveal,
 * rename and delete through the functions in DesktopServices. checked_node_path walks the node's
 * parent chain up to the root and rebuilds the path downward. For changes it also re-reads each
 * folder where a name holds the replacement character. carry_out_node_action and rename_node both
 * call it before touching the disk. Their failures become Error toasts, with the reason filled
 * into the failure texts.
 */
#include "gui/node_actions.h"

#include <errno.h>

#include <memory>
#include <vector>

#include "gui/dialogs/rename_name.h"
#include "i18n/translations.h"
#include "platform/file_ops.h"
#include "platform/fs_dir.h"
#include "platform/fs_error.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/file_manager.h"
#include "platform/gui/trash.h"
#include "scanner/scanner.h"
#include "util/utf8.h"

namespace moss {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// A plain substring search, so the replacement character anywhere in the name counts. Names
// without it never cost a folder read.
bool may_hold_lost_bytes(std::string_view name) {
    return name.find(kReplacementCharacter) != std::string_view::npos;
}

// A shown name with U+FFFD names its entry exactly only when `folder` holds that very name and
// nothing else there displays as it: the reason otherwise.
std::optional<std::string> shown_name_problem(const fs::path& folder, std::string_view shown) {
    auto reader = DirReader::open(folder.native());
    if (!reader) {
        return os_error_text(reader.error());
    }
    std::vector<char> buffer;
    std::string names;
    std::vector<RawEntry> entries;
    reader->read_all(buffer, names, entries);
    // `exact` records whether some raw name equals the shown text byte for byte; `alike` counts
    // entries whose lossy display equals it. Example: raw names "a\xFF" and "a\xFE" both show as
    // "a" plus U+FFFD, giving alike 2 and exact false, so lost bytes.
    bool exact = false;
    std::size_t alike = 0;
    for (const RawEntry& entry : entries) {
        const std::string_view name(names.data() + entry.name_offset, entry.name_size);
        exact = exact || name == shown;
        if (lossy_utf8(name) == shown) {
            ++alike;
        }
    }
    // No entry displays as the shown name, so the entry is gone since the scan and the reason is
    // the not-found text.
    if (alike == 0) {
        return os_error_text(ENOENT);
    }
    // Lost bytes are reported before a shared name, so a folder with only lossy look-alikes gives
    // the lost-bytes reason.
    if (!exact) {
        return std::string(kNodeNameLostBytes);
    }
    if (alike > 1) {
        return std::string(kNodeNameShared);
    }
    return std::nullopt;
}

}  // namespace

std::string_view node_action_id(NodeAction action) {
    switch (action) {
        case NodeAction::Copy:
            return "copy";
        case NodeAction::Reveal:
            return "reveal";
        case NodeAction::Rename:
            return "rename";
        case NodeAction::Delete:
            // Delete breaks out so that every value, even one outside the four enumerators,
            // reaches the final return.
            break;
    }
    return "delete";
}

Result<fs::path, std::string> checked_node_path(const TabState& tab, NodeIndex node, NodeUse use) {
    const Unexpected unknown(std::string{kNodePathUnknown});
    if (!tab.root_path || !tab.is_live_node(node)) {
        return unknown;
    }
    // Only changes refuse the root; copy and reveal still get the root path.
    if (use == NodeUse::Change && node == tab.tree.root) {
        return Unexpected(std::string(kNodeIsScanRoot));
    }
    // A live node's parent chain reaches the root through named nodes, without a cycle.
    std::vector<std::string_view> below_root;
    // Collects names leaf first. Each name must pass the rename dialog's check, so a name such as
    // one holding a separator cannot add extra path steps.
    for (NodeIndex at = node; at != tab.tree.root; at = *tab.tree.node(at).parent()) {
        below_root.push_back(tab.tree.node(at).name());
        if (rename_name_problem(below_root.back())) {
            return unknown;
        }
    }
    // A saved scan may name its root anything, so the stored name must equal what the root path
    // itself gives.
    if (tab.tree.node(tab.tree.root).name() != root_name_of(*tab.root_path)) {
        return unknown;
    }
    fs::path path = *tab.root_path;
    // Walks root first, so `path` is the folder that holds `*name` when that name is checked on
    // disk.
    for (auto name = below_root.rbegin(); name != below_root.rend(); ++name) {
        if (use == NodeUse::Change && may_hold_lost_bytes(*name)) {
            if (auto problem = shown_name_problem(path, *name)) {
                return Unexpected(std::move(*problem));
            }
        }
        path /= fs::path(std::string(*name));
    }
    return path;
}

DesktopServices system_desktop() {
    auto file_manager = std::make_shared<FileManagerReveal>();
    return DesktopServices{copy_text_to_clipboard,
                           [file_manager](const fs::path& path) { file_manager->reveal(path); },
                           move_to_trash};
}

void carry_out_node_action(TabState& tab, NodeIndex node, NodeAction action, Toasts& toasts,
                           const DesktopServices& desktop) {
    // Copy and Reveal only read the path; Rename and Delete change the disk and so get the
    // stricter check.
    const NodeUse use = action == NodeAction::Copy || action == NodeAction::Reveal
                            ? NodeUse::Read
                            : NodeUse::Change;
    const auto path = checked_node_path(tab, node, use);
    if (!path) {
        // Read actions fail silently; only changes explain themselves.
        if (use == NodeUse::Change) {
            const std::string_view failed =
                action == NodeAction::Rename ? kRenameFailed : kTrashFailed;
            toasts.push_string(fill_placeholder(failed, path.error()), ToastKind::Error);
        }
        return;
    }
    switch (action) {
        case NodeAction::Copy:
            // The copied text is lossy UTF-8, so bytes that are not valid UTF-8 show as
            // replacement characters.
            desktop.copy_text(lossy_utf8(path->native()));
            return;
        case NodeAction::Reveal:
            desktop.reveal(*path);
            return;
        case NodeAction::Rename:
            // Nothing changes on disk yet: this opens the rename dialog seeded with the current
            // name, and rename_node does the work.
            tab.rename = RenameState{node, std::string(tab.tree.node(node).name())};
            return;
        case NodeAction::Delete:
            break;
    }
    if (auto moved = desktop.move_to_trash(*path); !moved) {
        toasts.push_string(fill_placeholder(kTrashFailed, moved.error()), ToastKind::Error);
        return;
    }
    // The node leaves the tree only after the trash accepted it, so on failure the tree still
    // matches the disk.
    tab.remove_node(node);
}

bool rename_node(TabState& tab, NodeIndex node, const std::string& name, Toasts& toasts) {
    // A refused or unchanged name returns false with no toast. The `contains` test keeps `node()`
    // from being read for a node not in the tree.
    if (rename_name_problem(name) ||
        (tab.tree.contains(node) && tab.tree.node(node).name() == name)) {
        return false;
    }
    const auto from = checked_node_path(tab, node, NodeUse::Change);
    if (!from) {
        toasts.push_string(fill_placeholder(kRenameFailed, from.error()), ToastKind::Error);
        return false;
    }
    // The target stays in the same folder, and rename_no_replace will not overwrite an existing
    // entry.
    if (auto renamed = rename_no_replace(*from, from->parent_path() / name); !renamed) {
        toasts.push_string(fill_placeholder(kRenameFailed, renamed.error()), ToastKind::Error);
        return false;
    }
    // The tree takes the new name only after the disk rename succeeded.
    tab.tree.set_name(node, name);
    tab.relayout_due = true;
    // The list rows show names too.
    tab.dirty = true;
    return true;
}

}  // namespace moss
