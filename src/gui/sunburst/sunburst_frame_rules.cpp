/*
 * Makes the sunburst's per-frame choices from plain values: the chart's centre and radii from the
 * view, whether the cached segment list is stale, which segments a hover lights up, and where the
 * hole's name, size, hint and back triangle go. highlight_set works on the same segment list the
 * hit test searches, and follows each segment's parent link through the first segment of that
 * parent.
 */
#include "gui/sunburst/sunburst_frame_rules.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace moss {

std::optional<ChartGeometry> chart_geometry(Rect area, float hole_ratio) {
    const float w = area.width();
    const float h = area.height();
    // Written as !(w >= 50) so that a NaN width or height is refused too.
    if (!(w >= 50.0f) || !(h >= 50.0f) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(area.min_x) || !std::isfinite(area.min_y)) {
        return std::nullopt;
    }
    ChartGeometry g;
    g.view = area;
    g.centre = Vec2{(area.min_x + area.max_x) / 2.0f, (area.min_y + area.max_y) / 2.0f};
    // A 400 × 300 area gives radius 142.5; with a hole ratio of 0.4 the hole is 57.
    g.radius = std::min(w, h) * 0.5f * 0.95f;
    g.hole = g.radius * hole_ratio;
    return g;
}

bool sunburst_needs_rebuild(const std::optional<Rect>& laid_out, Rect current, bool relayout_due,
                            bool scanning, Instant layout_clock, Instant now) {
    if (!laid_out) {
        return true;
    }
    // An edge has moved when the two values differ by more than 1 px, or when either is NaN, since
    // the <= test then fails.
    const auto moved = [](float a, float b) { return !(std::fabs(a - b) <= 1.0f); };
    if (moved(laid_out->min_x, current.min_x) || moved(laid_out->min_y, current.min_y) ||
        moved(laid_out->max_x, current.max_x) || moved(laid_out->max_y, current.max_y)) {
        return true;
    }
    // A clock that went backwards counts as no time passed.
    return relayout_due &&
           (!scanning || (now > layout_clock && now - layout_clock >= kScanRebuildInterval));
}

std::optional<NodeIndex> highlight_focus(std::optional<NodeIndex> hovered_now,
                                         std::optional<NodeIndex> hovered_before) {
    return hovered_now ? hovered_now : hovered_before;
}

std::unordered_set<NodeIndex> highlight_set(std::span<const SunburstSegment> segments,
                                            NodeIndex focus) {
    std::unordered_map<NodeIndex, std::size_t> first;
    first.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // try_emplace keeps the earliest index when a node has several segments.
        first.try_emplace(segments[i].node, i);
    }
    // Per node: 0 unknown, 1 on the walk in progress, 2 reaches the focus, 3 does not.
    enum : std::uint8_t { kUnknown, kWalking, kMatch, kMiss };
    std::unordered_map<NodeIndex, std::uint8_t> answer;
    answer.reserve(first.size());
    std::vector<NodeIndex> path;

    std::unordered_set<NodeIndex> set;
    set.insert(focus);
    for (const SunburstSegment& start : segments) {
        path.clear();
        NodeIndex node = start.node;
        std::uint8_t result = kMiss;
        while (true) {
            // A node not yet seen is inserted here as kUnknown.
            std::uint8_t& known = answer[node];
            if (known == kMatch || known == kMiss) {
                result = known;
                break;
            }
            if (known == kWalking) {
                // A cycle without the focus on it: nobody on it reaches the focus.
                result = kMiss;
                break;
            }
            known = kWalking;
            path.push_back(node);
            const auto it = first.find(node);
            // A node with no segment of its own, like one whose parent is missing below, ends the
            // walk with the kMiss it started with.
            if (it == first.end()) {
                break;
            }
            const std::optional<NodeIndex> parent = segments[it->second].parent;
            if (!parent) {
                break;
            }
            if (*parent == focus) {
                result = kMatch;
                break;
            }
            node = *parent;
        }
        // The answer is written to every node walked, so a cycle found once is never walked again.
        for (const NodeIndex n : path) {
            answer[n] = result;
        }
        if (result == kMatch) {
            // Only the start is added here; matching nodes higher on the path are added when their
            // own segments come up as starts.
            set.insert(start.node);
        }
    }
    return set;
}

float highlight_amount(bool is_hovered_node) {
    return is_hovered_node ? 0.25f : 0.1f;
}

CentreLayout centre_layout(Vec2 centre, float hole, bool back) {
    CentreLayout layout;
    if (hole > 30.0f) {
        // One character per 5 px of hole radius, so a hole of 60 shows 12; with a back target the
        // name drops 10 px.
        layout.name_chars = static_cast<std::size_t>(hole / 5.0f);
        layout.name_at = back ? Vec2{centre.x, centre.y + 10.0f} : centre;
    }
    if (hole > 50.0f) {
        layout.size_at = Vec2{centre.x, centre.y + (back ? 24.0f : 14.0f)};
    }
    if (back && hole > 60.0f) {
        layout.hint_at = Vec2{centre.x, centre.y + 40.0f};
    }
    if (back) {
        // The triangle points right: a hole of 50 gives s = 20, the tip 6 px right of centre, and
        // the base 6 px left of it, spanning 10 px above and below.
        const float s = 0.4f * hole;
        layout.arrow = std::array<Vec2, 3>{Vec2{centre.x + 0.3f * s, centre.y},
                                           Vec2{centre.x - 0.3f * s, centre.y - 0.5f * s},
                                           Vec2{centre.x - 0.3f * s, centre.y + 0.5f * s}};
    }
    return layout;
}

}  // namespace moss
