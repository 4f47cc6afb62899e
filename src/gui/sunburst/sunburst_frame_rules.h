// The per-frame decisions of the sunburst view that need no drawing: its geometry, when the
// segment cache is rebuilt, the highlighted branch and the centre's texts.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_set>

#include "gui/sunburst/ring_geometry.h"
#include "gui/tab_records.h"

namespace moss {

// While a scan runs, the rings are rebuilt at most this often.
inline constexpr std::chrono::milliseconds kScanRebuildInterval{500};

struct ChartGeometry {
    Rect view;
    Vec2 centre;
    float radius = 0.0f;  // R: 0.95 × half the shorter side
    float hole = 0.0f;    // H: R × the hole ratio
};

// None for a region narrower or lower than 50 px (or not finite): nothing is drawn then.
std::optional<ChartGeometry> chart_geometry(Rect area, float hole_ratio);

// Rebuild when there is no cache, when an edge moved by more than 1 px, or when a relayout is
// due and either no scan runs or the last one is 500 ms old.
bool sunburst_needs_rebuild(const std::optional<Rect>& laid_out, Rect current, bool relayout_due,
                            bool scanning, Instant layout_clock, Instant now);

// The node hovered now, else the one hovered last frame.
std::optional<NodeIndex> highlight_focus(std::optional<NodeIndex> hovered_now,
                                         std::optional<NodeIndex> hovered_before);

// The focus and every node of the list whose parent chain (through each node's first segment)
// reaches it. Linear in the list: one map from node to its first segment, and each node's
// answer is kept for the walks that pass it later.
std::unordered_set<NodeIndex> highlight_set(std::span<const SunburstSegment> segments,
                                            NodeIndex focus);

// How far toward white a highlighted segment goes, before the fade: more for the hovered one.
float highlight_amount(bool is_hovered_node);

// Outward push of the highlighted branch at fade factor f.
inline float highlight_push(float fade) {
    return 8.0f * fade;
}

// The texts in the hole, by hole radius H and whether there is a folder to go back to.
struct CentreLayout {
    std::optional<Vec2> name_at;  // with `name_chars` characters at most
    std::size_t name_chars = 0;
    std::optional<Vec2> size_at;
    std::optional<Vec2> hint_at;  // the fixed back hint
    // The back triangle's corners, when back holds.
    std::optional<std::array<Vec2, 3>> arrow;
};

CentreLayout centre_layout(Vec2 centre, float hole, bool back);

// The fixed back hint, shown in every language.
inline constexpr const char* kBackHint = "← Клик для возврата";

}  // namespace moss
