#include "gui/sunburst/sunburst_layout.h"

#include <algorithm>
#include <cmath>

#include "gui/sunburst/ring_geometry.h"

namespace moss {

namespace {

// One child that will get a segment. The child list is read from the tree when it recurses,
// so the record holds no copy of it.
struct Placed {
    NodeIndex node;
    std::uint64_t value;
    float sweep;
    bool is_dir;
};

}  // namespace

void layout_sunburst(const SunburstLayoutParams& params, const Tree& tree, ChildList children,
                     std::uint64_t parent_value, float start, float sweep, std::uint64_t depth,
                     float inner_radius, float ring_width, std::vector<SunburstSegment>& out,
                     NodeIndex parent_id) {
    if (depth > params.max_depth || children.empty()) {
        return;
    }
    // Skipping a record never moves the others, so dropping the too-small children before the
    // stable sort places the same segments as sorting everything first; a ring holds at most
    // about 2π / min_sweep survivors however many children the folder has.
    std::vector<Placed> placed;
    // Children that add up to more than the folder (totals that saturated at 2^64 - 1) share its
    // span by their own sum instead: never more than the span in all, so a ring stays bounded.
    const ChildValues values = tree.child_values(children, params.size_mode);
    const float parent_f = values.sum > static_cast<double>(parent_value)
                               ? static_cast<float>(values.sum)
                               : static_cast<float>(parent_value);
    // A sweep grows with the value, so when the largest child's falls short of the smallest
    // sweep every child's does: a folder of a million small files is not read twice.
    const float largest_sweep = static_cast<float>(values.largest) / parent_f * sweep;
    const bool any_fits = largest_sweep >= params.min_sweep || !std::isfinite(largest_sweep);
    for (const std::uint32_t id : any_fits ? children : ChildList{}) {
        if (!tree.contains(id)) {
            continue;
        }
        const NodeRef child = tree.node(id);
        const std::uint64_t value = node_value(child, params.size_mode);
        if (value == 0) {
            continue;
        }
        const float t = static_cast<float>(value) / parent_f * sweep;
        // A sweep that overflowed (absurd saved totals) is dropped rather than drawn as NaN.
        // The name is looked at last: few children get this far.
        if (!(t >= params.min_sweep) || !std::isfinite(t) || child.name().empty()) {
            continue;
        }
        placed.push_back(Placed{id, value, t, child.is_dir()});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.value > b.value; });

    const float outer_radius = inner_radius + ring_width;
    float a = start;
    for (const Placed& p : placed) {
        out.push_back(SunburstSegment{parent_id, p.node, depth, p.value, a, a + p.sweep,
                                      inner_radius, outer_radius, p.is_dir});
        if (p.is_dir) {
            const ChildList grandchildren = tree.node(p.node).children();
            if (!grandchildren.empty()) {
                layout_sunburst(params, tree, grandchildren, p.value, a, p.sweep, depth + 1,
                                outer_radius, ring_width, out, p.node);
            }
        }
        a += p.sweep;
    }
}

std::vector<SunburstSegment> layout_sunburst_chart(const SunburstLayoutParams& params,
                                                   const Tree& tree, NodeIndex shown, float hole,
                                                   float radius) {
    std::vector<SunburstSegment> out;
    if (!tree.contains(shown)) {
        return out;
    }
    const NodeRef folder = tree.node(shown);
    const std::uint64_t value = node_value(folder, params.size_mode);
    if (folder.name().empty() || value == 0 || params.max_depth == 0) {
        return out;
    }
    const float ring_width = (radius - hole) / static_cast<float>(params.max_depth);
    layout_sunburst(params, tree, folder.children(), value, 0.0f, kFullCircle, 1, hole, ring_width,
                    out, shown);
    return out;
}

}  // namespace moss
