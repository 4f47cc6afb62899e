#include "gui/node_actions.h"

#include <vector>

#include "gui/dialogs/rename_name.h"
#include "i18n/translations.h"
#include "platform/file_ops.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/file_manager.h"
#include "platform/gui/trash.h"
#include "scanner/scanner.h"
#include "util/utf8.h"

namespace moss {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool holds_lost_bytes(std::string_view name) {
    return name.find(kReplacementCharacter) != std::string_view::npos;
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
            break;
    }
    return "delete";
}

std::optional<std::filesystem::path> checked_node_path(const TabState& tab, NodeIndex node,
                                                       NodeUse use) {
    if (!tab.root_path || !tab.is_live_node(node)) {
        return std::nullopt;
    }
    if (use == NodeUse::Change && node == tab.tree.root) {
        return std::nullopt;
    }
    // A live node's parent chain reaches the root through named nodes, without a cycle.
    for (NodeIndex at = node;; at = *tab.tree.node(at).parent()) {
        const std::string_view name = tab.tree.node(at).name();
        if (use == NodeUse::Change && holds_lost_bytes(name)) {
            return std::nullopt;
        }
        if (at == tab.tree.root) {
            if (name != root_name_of(*tab.root_path)) {
                return std::nullopt;
            }
            break;
        }
        if (rename_name_problem(name)) {
            return std::nullopt;
        }
    }
    return node_full_path(tab, node);
}

DesktopServices system_desktop() {
    return DesktopServices{copy_text_to_clipboard, reveal_in_file_manager, move_to_trash};
}

void carry_out_node_action(TabState& tab, NodeIndex node, NodeAction action, Toasts& toasts,
                           Instant now, const DesktopServices& desktop) {
    const NodeUse use = action == NodeAction::Copy || action == NodeAction::Reveal
                            ? NodeUse::Read
                            : NodeUse::Change;
    const auto path = checked_node_path(tab, node, use);
    if (!path) {
        return;
    }
    switch (action) {
        case NodeAction::Copy:
            desktop.copy_text(lossy_utf8(path->native()));
            return;
        case NodeAction::Reveal:
            (void)desktop.reveal(*path);
            return;
        case NodeAction::Rename:
            tab.rename = RenameState{node, std::string(tab.tree.node(node).name())};
            return;
        case NodeAction::Delete:
            break;
    }
    if (auto moved = desktop.move_to_trash(*path); !moved) {
        toasts.push_string(fill_placeholder(kTrashFailed, moved.error()), ToastKind::Error, now);
        return;
    }
    tab.remove_node(node);
}

bool rename_node(TabState& tab, NodeIndex node, const std::string& name, Toasts& toasts,
                 Instant now) {
    if (rename_name_problem(name)) {
        return false;
    }
    const auto from = checked_node_path(tab, node, NodeUse::Change);
    if (!from || tab.tree.node(node).name() == name) {
        return false;
    }
    if (auto renamed = rename_no_replace(*from, from->parent_path() / name); !renamed) {
        toasts.push_string(fill_placeholder(kRenameFailed, renamed.error()), ToastKind::Error, now);
        return false;
    }
    tab.tree.set_name(node, name);
    tab.relayout_due = true;
    // The list rows show names too.
    tab.dirty = true;
    return true;
}

}  // namespace moss
