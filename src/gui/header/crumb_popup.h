// Where the breadcrumbs' overflow popup lies and how its crumbs break into rows, so that all of
// it can be reached: below the overflow element, moved left or up as a menu is where it would
// leave the window; its crumbs in rows no wider than the window allows; a popup taller than the
// window scrolls. No drawing here.
#pragma once

#include <cstddef>
#include <vector>

#include "gui/tab_records.h"

namespace moss {

// The popup's inner margins.
inline constexpr float kCrumbPopupMarginX = 12.0f;
inline constexpr float kCrumbPopupMarginY = 8.0f;

struct CrumbPopupLayout {
    std::vector<std::size_t> row_starts;  // each row's first crumb; the first row starts at 0
    std::vector<float> widths;            // each crumb's width; one wider than a row is cut to it
    float rows_width = 0.0f;              // the widest row
    Rect rect;                            // the popup, margins included
    bool scrolls = false;                 // its rows are taller than the window
};

// Crumbs of `widths` (root first) in a popup opened at `anchor` inside `window`. Every crumb
// but the last is followed by a chevron (kChevronCost), which stays on its crumb's row.
CrumbPopupLayout crumb_popup_layout(const std::vector<float>& widths, Vec2 anchor, Rect window,
                                    float row_height, float scrollbar_width);

}  // namespace moss
