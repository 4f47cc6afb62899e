// The breadcrumbs: a folder icon, the scanned folder's parent as a muted prefix, then the folders
// from the scanned root down to the current one, joined by chevrons. Middle folders that do not
// fit fold into an overflow element whose popup shows the whole chain.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "gui/actions.h"
#include "gui/header/crumb_popup.h"
#include "gui/header/crumbs.h"
#include "gui/header/header_context.h"

namespace moss {

inline constexpr float kCrumbFontSize = 13.0f;

// Draws the breadcrumbs left to right from `min` in a row of `height`, choosing the crumbs that
// fit `crumb_width`. They never reach past `room`: where the crumbs that are always shown do not
// fit it, the parent prefix gives way first, then the root crumb, the folder icon, and last the
// current folder's name, texts cut with "…"; the bar is clipped to its room. A crumb click asks
// to go there (always NavigateTo). `used_right` receives the right end of what it drew.
std::optional<HeaderAction> header_breadcrumbs(HeaderContext& context, ImVec2 min, float height,
                                               float crumb_width, float room,
                                               float* used_right = nullptr);

// The folder icon before the crumbs and the space after it.
inline constexpr float kCrumbIconWidth = 16.0f + 4.0f;

struct BreadcrumbBar {
    bool icon = true;          // false where the room is too small for it
    std::string prefix_label;  // "{} /" with the parent, as drawn; empty when none is drawn
    CrumbVisibility visibility;
    std::vector<Crumb> crumbs;       // whole names, as the overflow popup shows them
    std::vector<std::string> shown;  // each crumb's text in the bar
};

// Draws the bar and writes NavigateTo into the slot on a crumb click; returns its right end.
float breadcrumb_bar(HeaderContext& context, ImVec2 min, float height, const BreadcrumbBar& bar,
                     std::optional<HeaderAction>& slot);

// Where the overflow popup's open flag is kept (the header's storage, not the popup's).
struct PopupFlag {
    ImGuiStorage& storage;
    ImGuiID id;
};

// The overflow popup's rows: every crumb of the chain, root to current, broken into rows of
// `row_height` as `layout` says; a crumb click also closes the popup.
void breadcrumb_items_row(HeaderContext& context, const std::vector<Crumb>& crumbs,
                          const CrumbPopupLayout& layout, float row_height,
                          std::optional<HeaderAction>& slot, PopupFlag flag);
// One row: crumbs [first, end) from the cursor, each but the chain's last followed by a chevron.
void breadcrumb_items(HeaderContext& context, const std::vector<Crumb>& crumbs,
                      const CrumbPopupLayout& layout, std::size_t first, std::size_t end,
                      std::optional<HeaderAction>& slot, PopupFlag flag);

// One 14-px chevron at the layout cursor.
void paint_chevron_separator(HeaderContext& context);

}  // namespace moss
