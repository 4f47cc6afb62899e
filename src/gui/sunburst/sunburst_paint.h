// Painting of one ring segment, its label and the chart's centre.
#pragma once

#include <cstdint>
#include <string>

#include <imgui.h>

#include "gui/color.h"
#include "gui/fonts.h"
#include "gui/sunburst/chart_painter.h"
#include "gui/sunburst/ring_geometry.h"
#include "gui/sunburst/sunburst_colors.h"
#include "gui/sunburst/sunburst_frame_rules.h"
#include "gui/tab_records.h"
#include "tree/tree.h"

namespace moss {

inline Color32 to_color32(Rgb c) {
    return Color32::rgb(c.r, c.g, c.b);
}

// Most vertices a segment of `steps` steps adds with its outline (fill mesh, two arcs and two
// radial lines, whatever the line style).
unsigned ring_segment_vertex_bound(std::uint32_t steps);

// The sector as one mesh of its own (at most 258 vertices), then the outline when the stroke
// width is above 0. A segment with a coordinate that is not finite is not drawn.
void paint_ring_segment(ChartPainter& painter, Vec2 centre, float inner_radius, float outer_radius,
                        float start, float end, Rgb fill, float stroke_width, Rgb stroke);

// The node's name across a wide enough segment, pushed out by `radial_offset`. `buffer` is
// reused for the cut name.
void paint_segment_label(ChartPainter& painter, const FontSet& fonts, const Tree& tree,
                         const SunburstSegment& segment, Vec2 centre, float radial_offset,
                         std::string& buffer);

// Text centred on `at`.
void paint_centred_text(ChartPainter& painter, ImFont* font, float size, Vec2 at, Rgb color,
                        std::string_view text);

}  // namespace moss
