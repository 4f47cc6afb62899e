// The treemap while its folder is scanned: cells that glide to their new places as the tree
// grows, under an overlay with the scan's progress. Takes no input.
#pragma once

#include "gui/frame.h"
#include "gui/state.h"
#include "i18n/translations.h"

namespace moss {

// One frame over `area` for a scanning tab.
void treemap_scanning_view(TabState& tab, const Translations& texts, Rect area, Frame& frame);

// Whether a scanning tab lays out again this frame: no layout yet, the view moved by more than
// 1 px, or a due relayout 500 ms after the last one.
bool scanning_relayout_needed(const TabState& tab, Rect rect, Instant now);

// Where a cell is drawn during the glide that follows a scan relayout.
Rect scanning_cell_rect(const TabState& tab, const TreemapItem& item, Instant now);

}  // namespace moss
