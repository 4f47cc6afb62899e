// Which segment lies under a point, and the chart's pointer state for one frame.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "gui/sunburst/ring_geometry.h"
#include "gui/tab_records.h"

namespace moss {

// The angle of `point` around `centre`, in [0, 2π), clockwise on screen from the right.
float point_angle(Vec2 point, Vec2 centre);

// Whether the segment's span covers `angle` (in [0, 2π)). A span whose end passes 2π also
// covers [0, end − 2π]; both edges count.
bool segment_covers_angle(const SunburstSegment& segment, float angle);

// Index of the segment under the point: radius and angle both inside (edges included), the
// last such segment in the list winning. None inside the first ring's inner radius.
std::optional<std::size_t> hit_test_segment(std::span<const SunburstSegment> segments, Vec2 point,
                                            Vec2 centre);

// What the pointer is over this frame.
struct ChartPointer {
    bool in_hole = false;
    std::optional<std::size_t> segment;  // index into the frame's segment list
};

// No pointer (or the area not hovered) gives nothing; inside the hole radius the hole.
ChartPointer chart_pointer(std::span<const SunburstSegment> segments, std::optional<Vec2> pointer,
                           Vec2 centre, float hole_radius);

}  // namespace moss
