// A ring segment's shape as data: its step count and the points of its inner and outer arcs.
// The painter turns these into one mesh and the outline; hit tests use the same angles.
#pragma once

#include <array>
#include <cstdint>

#include "gui/sunburst/chart_types.h"

namespace moss {

inline constexpr std::uint32_t kMinRingSteps = 8;
inline constexpr std::uint32_t kMaxRingSteps = 128;
// Vertices of the largest segment's fill mesh: both arcs at the most steps.
inline constexpr std::uint32_t kMaxRingVertices = 2 * (kMaxRingSteps + 1);

// One step per 4 px of outer arc, 8 to 128; a negative or NaN arc length gives 8.
std::uint32_t ring_steps(float outer_radius, float sweep);

struct RingPoints {
    std::uint32_t steps = 0;
    std::array<Vec2, kMaxRingSteps + 1> inner{};
    std::array<Vec2, kMaxRingSteps + 1> outer{};
};

// Fills `out` with steps + 1 points on each arc from `start` to `end`. False (and nothing
// usable) when any input is not finite: such a segment is not drawn.
bool ring_points(Vec2 centre, float inner_radius, float outer_radius, float start, float end,
                 RingPoints& out);

// Triangle k (0 ≤ k < 2 × steps) of the fill mesh as three vertex numbers, where vertex 2j is
// inner point j and 2j + 1 outer point j.
std::array<std::uint32_t, 3> ring_triangle(std::uint32_t k);

}  // namespace moss
