// The four context-menu actions on a node of a tab, and the check that a node may be acted on.
// No drawing here: the desktop calls come in as functions, so tests can stand in for them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gui/state.h"
#include "gui/toasts.h"
#include "util/result.h"

namespace moss {

enum class NodeAction : std::uint8_t { Copy, Reveal, Rename, Delete };

// "copy", "reveal", "rename", "delete".
std::string_view node_action_id(NodeAction action);

inline constexpr std::string_view kTrashFailed = "Не удалось переместить в корзину: {}";
inline constexpr std::string_view kRenameFailed = "Не удалось переименовать: {}";

// Reading a node's path (copy, reveal) or changing what is on disk (rename, delete).
enum class NodeUse : std::uint8_t { Read, Change };

// The node's absolute path when the path surely names that node, else none: the node is live;
// every name below the root is a plain file name; the root's name is the one a scan of the tab's
// root path gives it (a saved scan may hold any name). Changing also refuses the root itself and
// any node whose path holds U+FFFD, which stands for bytes that were lost, so the path would name
// another file or none.
std::optional<std::filesystem::path> checked_node_path(const TabState& tab, NodeIndex node,
                                                       NodeUse use);

// The desktop's side of the actions.
struct DesktopServices {
    std::function<void(std::string_view text)> copy_text;
    std::function<Result<void, std::string>(const std::filesystem::path&)> reveal;
    std::function<Result<void, std::string>(const std::filesystem::path&)> move_to_trash;
};

// The real desktop: clipboard, file manager and trash.
DesktopServices system_desktop();

// Carries the action out on a node of `tab` (the tab that owns the menu); a node that fails the
// check is left alone. Copy and reveal report nothing. Rename opens the rename dialog. Delete
// moves the node to the trash and takes it out of the tree, or pushes an Error toast and changes
// nothing.
void carry_out_node_action(TabState& tab, NodeIndex node, NodeAction action, Toasts& toasts,
                           Instant now, const DesktopServices& desktop);

// Gives a node a new name on disk and in the tree, never over an existing file. Nothing happens
// for a name that is refused or unchanged or a node that fails the check; a failed rename pushes
// an Error toast with the system's text. On success the views lay out again and the list rows
// are rebuilt. True when the node was renamed.
bool rename_node(TabState& tab, NodeIndex node, const std::string& name, Toasts& toasts,
                 Instant now);

}  // namespace moss
