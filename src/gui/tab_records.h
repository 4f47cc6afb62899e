// The small records a tab keeps for its views: placed cells and ring segments, the click, hover and
// animation records, and the view choices. Plain data, shared by the tab model and the views.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gui/clock.h"
#include "scanner/scan_types.h"

namespace moss {

// The id that marks an Other block (a folder's small files folded into one cell) among treemap
// cells and in hover and click state. It never names a node.
inline constexpr NodeIndex OTHER_ITEM_ID = ~NodeIndex{0};

// Two floats in logical pixels: a point, or an offset.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const Vec2&) const = default;
};

// A rectangle in logical pixels; y grows downwards.
struct Rect {
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;

    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }

    bool operator==(const Rect&) const = default;
};

// Edges included; NaN never contains.
inline bool rect_contains(Rect r, float x, float y) {
    return r.min_x <= x && x <= r.max_x && r.min_y <= y && y <= r.max_y;
}

enum class ViewMode : std::uint8_t { Treemap = 0, Sunburst = 1, Pyramid = 2 };

// The file-type filter of the views; folders always pass, All passes every file.
enum class FileCategory : std::uint8_t {
    All = 0,
    Video = 1,
    Audio = 2,
    Images = 3,
    Documents = 4,
    Archives = 5,
    Code = 6,
};

// One placed treemap cell; `id` is a node index or OTHER_ITEM_ID.
struct TreemapItem {
    Rect rect;
    NodeIndex id = 0;
    double size = 0.0;  // the value that sized the cell

    bool operator==(const TreemapItem&) const = default;
};

// One ring segment of the sunburst; depth 1 is the inner ring, angles in radians.
struct SunburstSegment {
    std::optional<NodeIndex> parent;
    NodeIndex node = 0;
    std::uint64_t depth = 0;
    std::uint64_t size = 0;
    float start = 0.0f;
    float end = 0.0f;
    float inner_radius = 0.0f;
    float outer_radius = 0.0f;
    bool is_dir = false;

    bool operator==(const SunburstSegment&) const = default;
};

// A treemap cell and the folder whose layout holds it. For an Other block the node is
// OTHER_ITEM_ID and the folder is the one the block belongs to.
struct CellRef {
    NodeIndex node = 0;
    NodeIndex folder = 0;

    bool operator==(const CellRef&) const = default;
};

// Tells a double click from single clicks on the treemap.
struct ClickTracker {
    std::optional<NodeIndex> last_node;
    std::optional<NodeIndex> last_group;  // kept with the click, never compared
    std::optional<CellRef> pending;       // a single click not yet acted on
    std::optional<Instant> clicked_at;

    void clear() { *this = ClickTracker{}; }
};

// When a node's hover state last changed, and to what.
struct HoverState {
    Instant changed_at;
    bool hovered = false;
};

// Blend factors of a hover highlight, each in 0..1: one eased over 500 ms, one over 200 ms.
struct HoverFade {
    float slow = 0.0f;
    float fast = 0.0f;

    bool operator==(const HoverFade&) const = default;
};

// A cell gliding from one rectangle to another over 200 ms.
struct RectAnimation {
    Rect from;
    Rect to;
    Instant started;
};

// The 500 ms zoom from a folder's cell to the whole view.
struct ZoomAnimation {
    Rect from_rect;
    Rect to_rect;
    NodeIndex previous_node = 0;
    NodeIndex new_node = 0;
    Instant started;
};

// A pending rename: the node and the name being edited (starts as the node's name).
struct RenameState {
    NodeIndex node = 0;
    std::string name;
    // The dialog has been drawn for this rename; its field keeps its own editing from then on.
    bool shown = false;
};

// The node whose context menu is open, and where it was opened.
struct MenuTarget {
    NodeIndex node = 0;
    Vec2 position;
};

}  // namespace moss
