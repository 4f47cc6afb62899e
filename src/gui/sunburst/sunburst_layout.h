// The ring layout: turns a folder's subtree into one flat list of placed segments, depth first.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/tab_records.h"
#include "tree/list_items.h"
#include "tree/tree.h"

namespace moss {

struct SunburstLayoutParams {
    std::uint64_t max_depth = 5;
    float min_sweep = 0.01f;
    SizeMode size_mode = SizeMode::DiskSize;
};

// Appends a segment for every named child whose sweep reaches `min_sweep`, largest first and
// clockwise from `start`, then (for folders) their own children one ring further out, up to
// ring `max_depth`. A child's sweep is its share of `parent_value`, or of the children's own sum
// when that is larger (see share_total), so the sweeps never add up to more than `sweep`.
void layout_sunburst(const SunburstLayoutParams& params, const Tree& tree, ChildList children,
                     std::uint64_t parent_value, float start, float sweep, std::uint64_t depth,
                     float inner_radius, float ring_width, std::vector<SunburstSegment>& out,
                     NodeIndex parent_id);

// The whole chart of `shown`: empty unless it is a named node with a non-zero value. The hole
// radius is `hole`, the chart radius `radius`.
std::vector<SunburstSegment> layout_sunburst_chart(const SunburstLayoutParams& params,
                                                   const Tree& tree, NodeIndex shown, float hole,
                                                   float radius);

}  // namespace moss
