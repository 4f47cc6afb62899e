// The sunburst legend: a floating, movable, resizable list of the shown folder's children over
// the chart's upper right corner. It lives in an undecorated toolkit window cut to the view
// rectangle V, so it never covers or takes the clicks of the panels around the view.
#pragma once

#include <optional>

#include "gui/sunburst/legend_model.h"
#include "gui/tab_records.h"

namespace moss {

struct App;
struct Frame;

// The edge handles, read before the chart's own items so that a press on them (also on their
// inner half, which lies over the legend's window) goes to the handle and not to the chart or a
// row.
struct LegendHandles {
    std::optional<LegendEdge> hovered;
    std::optional<LegendEdge> dragged;
    Vec2 delta;  // this frame's drag of the dragged handle
};

LegendHandles legend_handles(App& app, Rect view);

// Draws the legend for the active tab and carries out this frame's navigation, menu target,
// wheel, move and resize. A changed size is stored and saved once through `App::save_config`.
void sunburst_legend(App& app, Rect view, Frame& frame, const LegendHandles& handles);

}  // namespace moss
