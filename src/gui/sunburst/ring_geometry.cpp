/*
 * Turns a ring segment into points: a step count from the outer arc's length, then steps + 1
 * evenly spaced points on each arc, and the vertex triples that stitch the two arcs into one
 * strip.
 */
#include "gui/sunburst/ring_geometry.h"

#include <cmath>

namespace moss {

std::uint32_t ring_steps(float outer_radius, float sweep) {
    // Arc length over 4, rounded up: outer radius 100 and sweep 0.5 give 50 px and 13 steps.
    const float steps = std::ceil(outer_radius * sweep * 0.25f);
    if (!(steps > static_cast<float>(kMinRingSteps))) {
        return kMinRingSteps;
    }
    // Infinite counts stop here too, so the float-to-integer cast below only ever sees 9 to 127.
    if (steps >= static_cast<float>(kMaxRingSteps)) {
        return kMaxRingSteps;
    }
    return static_cast<std::uint32_t>(steps);
}

bool ring_points(Vec2 centre, float inner_radius, float outer_radius, float start, float end,
                 RingPoints& out) {
    const float sweep = end - start;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(inner_radius) ||
        !std::isfinite(outer_radius) || !std::isfinite(start) || !std::isfinite(sweep)) {
        out.steps = 0;
        return false;
    }
    const std::uint32_t n = ring_steps(outer_radius, sweep);
    out.steps = n;
    for (std::uint32_t j = 0; j <= n; ++j) {
        const float angle = start + (static_cast<float>(j) / static_cast<float>(n)) * sweep;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        out.inner[j] = Vec2{centre.x + c * inner_radius, centre.y + s * inner_radius};
        out.outer[j] = Vec2{centre.x + c * outer_radius, centre.y + s * outer_radius};
    }
    return true;
}

std::array<std::uint32_t, 3> ring_triangle(std::uint32_t k) {
    const std::uint32_t j = k / 2;
    if (k % 2 == 0) {
        // Triangle k fills half of quad j = k / 2: k = 3 gives j = 1 and vertices 2, 5, 4, that is
        // inner 1, outer 2, inner 2.
        return {2 * j, 2 * j + 1, 2 * j + 3};
    }
    return {2 * j, 2 * j + 3, 2 * j + 2};
}

}  // namespace moss
