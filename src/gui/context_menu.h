// The context menu of a file or folder: four rows, drawn at the point of the secondary click
// while the active tab's `menu_target` is set. `show_node_context_menu` is declared in views.h.
#pragma once

#include <optional>
#include <string_view>

#include "gui/color.h"
#include "gui/icons.h"
#include "gui/node_actions.h"
#include "i18n/translations.h"

namespace moss {

struct Frame;

inline constexpr float kMenuRowWidth = 172.0f;  // the least; a longer label widens every row
inline constexpr float kMenuRowHeight = 28.0f;
inline constexpr float kMenuMinWidth = 180.0f;
inline constexpr float kMenuMargin = 4.0f;

struct MenuColors {
    Color32 row;           // palette 8
    Color32 danger_row;    // palette 18, the delete row
    Color32 hovered_fill;  // palette 2
    Color32 separator;     // palette 11
};

// The four rows, top to bottom: copy, reveal, a separator, rename, delete, all as wide as the
// widest label needs. A click on a row sets `chosen` and `close`.
void context_menu_rows(Frame& frame, const MenuColors& colors, IconCache& icons,
                       const Translations& texts, std::optional<NodeAction>& chosen, bool& close,
                       std::string_view reveal_label);

}  // namespace moss
