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

// Why a node is not renamed or moved to the trash, shown after the failure texts above.
inline constexpr std::string_view kNodePathUnknown = "путь к элементу неизвестен";
inline constexpr std::string_view kNodeIsScanRoot = "это корневая папка сканирования";
inline constexpr std::string_view kNodeNameLostBytes = "имя содержит недопустимые байты UTF-8";
inline constexpr std::string_view kNodeNameShared =
    "в папке есть другой элемент с тем же показанным именем";

// Reading a node's path (copy, reveal) or changing what is on disk (rename, delete).
enum class NodeUse : std::uint8_t { Read, Change };

// The node's absolute path when the path surely names that node, else why not: the node is
// live; every name below the root is a plain file name; the root's name is the one a scan of the
// tab's root path gives it (a saved scan may hold any name). The path starts with the root path
// itself, whatever bytes the root's name lost in display. Changing also refuses the root itself,
// and a name holding U+FFFD, which may stand for bytes that were lost, unless the disk shows
// that exact name in its folder and no other entry there that displays the same.
Result<std::filesystem::path, std::string> checked_node_path(const TabState& tab, NodeIndex node,
                                                             NodeUse use);

// The desktop's side of the actions.
struct DesktopServices {
    std::function<void(std::string_view text)> copy_text;
    // Returns at once; the file manager's failures are dropped.
    std::function<void(const std::filesystem::path&)> reveal;
    std::function<Result<void, std::string>(const std::filesystem::path&)> move_to_trash;
};

// The real desktop: clipboard, file manager and trash.
DesktopServices system_desktop();

// Carries the action out on a node of `tab` (the tab that owns the menu); a node that fails the
// check is left alone, with an Error toast for rename and delete. Copy and reveal report nothing.
// Rename opens the rename dialog. Delete moves the node to the trash and takes it out of the
// tree, or pushes an Error toast and changes nothing.
void carry_out_node_action(TabState& tab, NodeIndex node, NodeAction action, Toasts& toasts,
                           const DesktopServices& desktop);

// Gives a node a new name on disk and in the tree, never over an existing file. Nothing happens
// for a name that is refused (the dialog says why) or unchanged; a node that fails the check and
// a failed rename push an Error toast with the reason. On success the views lay out again and the
// list rows are rebuilt. True when the node was renamed.
bool rename_node(TabState& tab, NodeIndex node, const std::string& name, Toasts& toasts);

}  // namespace moss
