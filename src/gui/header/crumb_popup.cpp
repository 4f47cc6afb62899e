/*
 * Computes the breadcrumbs' overflow popup: break_rows packs crumb widths greedily into rows of a
 * given line width, and crumb_popup_layout breaks them once for the window's width less its
 * margins. If that is taller than the window, it breaks them again narrower by the scroll bar and
 * caps the height at the window's. Only then is the rectangle placed with menu_corner.
 */
#include "gui/header/crumb_popup.h"

#include <algorithm>

#include "gui/header/crumbs.h"
#include "gui/menu_placement.h"

namespace moss {
namespace {

// Fills `layout`'s rows and widths for rows at most `line` wide.
void break_rows(const std::vector<float>& widths, float line, CrumbPopupLayout& layout) {
    layout.row_starts.clear();
    layout.widths.clear();
    layout.rows_width = 0.0f;
    float used = 0.0f;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // Every crumb but the last carries a chevron, and the chevron is counted on its crumb's
        // row.
        const float chevron = i + 1 < widths.size() ? kChevronCost : 0.0f;
        // A crumb too wide for a line is cut so that it and its chevron fill the line exactly; a
        // width is never negative.
        const float width = std::max(0.0f, std::min(widths[i], line - chevron));
        // With a 200 px line, crumbs of 100 and 80 px cost 118 and then 98; 216 > 200, so the
        // second crumb starts a new row.
        if (i == 0 || used + width + chevron > line) {
            layout.row_starts.push_back(i);
            used = 0.0f;
        }
        used += width + chevron;
        layout.widths.push_back(width);
        layout.rows_width = std::max(layout.rows_width, used);
    }
}

}  // namespace

CrumbPopupLayout crumb_popup_layout(const std::vector<float>& widths, Vec2 anchor, Rect window,
                                    float row_height, float scrollbar_width) {
    CrumbPopupLayout layout;
    const float line = window.width() - 2 * kCrumbPopupMarginX;
    break_rows(widths, line, layout);
    auto height_of = [&] {
        return static_cast<float>(layout.row_starts.size()) * row_height + 2 * kCrumbPopupMarginY;
    };
    Vec2 size{layout.rows_width + 2 * kCrumbPopupMarginX, height_of()};
    if (size.y > window.height()) {
        // The scroll bar takes its width from the rows.
        layout.scrolls = true;
        // The scroll bar's width comes off the line, so the rows may break differently the second
        // time.
        break_rows(widths, line - scrollbar_width, layout);
        // The height is fixed to the window's, and the content scrolls inside it.
        size = Vec2{layout.rows_width + scrollbar_width + 2 * kCrumbPopupMarginX, window.height()};
    }
    const Vec2 corner = menu_corner(anchor, size, window);
    layout.rect = Rect{corner.x, corner.y, corner.x + size.x, corner.y + size.y};
    return layout;
}

}  // namespace moss
