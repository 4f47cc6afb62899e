/*
 * Finds the segment under a point by its distance and angle from the chart centre, and sums up one
 * frame's pointer as over the hole, over a segment, or over nothing.
 */
#include "gui/sunburst/sunburst_hit.h"

#include <cmath>

namespace moss {

float point_angle(Vec2 point, Vec2 centre) {
    float angle = std::atan2(point.y - centre.y, point.x - centre.x);
    // atan2 returns values in (−π, π]; a negative angle gains a full turn, so −π/2 becomes 3π/2.
    if (angle < 0.0f) {
        angle += kFullCircle;
    }
    return angle;
}

bool segment_covers_angle(const SunburstSegment& segment, float angle) {
    if (segment.end > kFullCircle) {
        // An end of 7 wraps: the segment covers angles from its start up to 2π and from 0 to about
        // 0.72.
        return angle >= segment.start || angle <= segment.end - kFullCircle;
    }
    return segment.start <= angle && angle <= segment.end;
}

std::optional<std::size_t> hit_test_segment(std::span<const SunburstSegment> segments, Vec2 point,
                                            Vec2 centre) {
    if (segments.empty()) {
        return std::nullopt;
    }
    const float d = std::hypot(point.x - centre.x, point.y - centre.y);
    // Written so that a NaN distance misses too.
    if (!(d >= segments.front().inner_radius)) {
        // The front segment's inner radius serves as the lower bound for every ring.
        return std::nullopt;
    }
    const float angle = point_angle(point, centre);
    for (std::size_t i = segments.size(); i-- > 0;) {
        const SunburstSegment& s = segments[i];
        if (s.inner_radius <= d && d <= s.outer_radius && segment_covers_angle(s, angle)) {
            return i;
        }
    }
    return std::nullopt;
}

ChartPointer chart_pointer(std::span<const SunburstSegment> segments, std::optional<Vec2> pointer,
                           Vec2 centre, float hole_radius) {
    ChartPointer result;
    if (!pointer) {
        return result;
    }
    const float d = std::hypot(pointer->x - centre.x, pointer->y - centre.y);
    // The hole is checked before any hit test, so a point inside it never reports a segment.
    if (d < hole_radius) {
        result.in_hole = true;
        return result;
    }
    result.segment = hit_test_segment(segments, *pointer, centre);
    return result;
}

}  // namespace moss
