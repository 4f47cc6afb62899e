// The sunburst legend without drawing: its rows, where the panel sits, which rows are visible,
// the scroll indicator, and what the title bar and the edge handles do to the stored values.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/config.h"
#include "gui/sunburst/chart_types.h"
#include "gui/tab_records.h"
#include "tree/list_items.h"
#include "tree/tree.h"

namespace moss {

struct LegendEntry {
    std::string name;
    NodeIndex node = 0;
    std::uint64_t size = 0;
    bool is_dir = false;
    float percent = 0.0f;  // share of the shown folder's own size

    friend bool operator==(const LegendEntry&, const LegendEntry&) = default;
};

// Whether the shown node gets a legend: a folder in the tree with children and a non-zero value.
bool legend_shown(const Tree& tree, NodeIndex shown, SizeMode mode);

// A listed child before its name is copied: the rows are rebuilt every frame, and only the
// visible ones need a name and a place in the sorted order.
struct LegendItem {
    std::uint64_t size = 0;
    std::uint32_t position = 0;  // in the folder's child list: breaks ties of size
    bool is_dir = false;
    NodeIndex node = 0;
};

// Puts the shown folder's listed children (in a tree, named, value not 0) into `items`, in
// child-list order, replacing what it held; the caller keeps the buffer from frame to frame, so
// a folder of many children does not cost a fresh allocation every frame. False (and `items`
// empty) when there is no legend: the node is not in the tree, is a file, has no children or
// has a value of 0.
bool legend_items(const Tree& tree, NodeIndex shown, SizeMode mode, std::vector<LegendItem>& items);

// Puts the rows [first, end) of the largest-first order (equal sizes in child-list order, as a
// stable sort gives) at their places; the other items are left in some order. Linear in the
// number of items plus the sort of the visible rows.
void order_legend_rows(std::vector<LegendItem>& items, std::size_t first, std::size_t end);

// What the percentages are shares of: the shown folder's value, or the listed children's sum
// when that is larger, as the sunburst's first ring measures them (see share_total).
double legend_share_total(const Tree& tree, NodeIndex shown, SizeMode mode,
                          const std::vector<LegendItem>& items);

// The row's entry, with its name and its share of `total` (from legend_share_total).
LegendEntry legend_entry(const Tree& tree, const LegendItem& item, double total);

// Every row's entry, sorted: the legend's whole list at once.
std::optional<std::vector<LegendEntry>> legend_entries(const Tree& tree, NodeIndex shown,
                                                       SizeMode mode);

inline constexpr float kLegendMargin = 16.0f;
inline constexpr float kLegendTitleHeight = 32.0f;
inline constexpr float kLegendRowHeight = 26.0f;
inline constexpr float kLegendEdge = 6.0f;     // room kept free right of and below the list
inline constexpr float kLegendNameGap = 6.0f;  // least space between a name and its percent
inline constexpr float kLegendMinSide = 100.0f;
inline constexpr float kLegendRounding = 8.0f;
// The toolkit reports the wheel in notches; one notch scrolls a row and a half.
inline constexpr float kLegendPixelsPerNotch = 40.0f;
inline constexpr std::chrono::milliseconds kLegendIndicatorFade{1500};

// The stored size as used: a side that is not finite is drawn at its default, while the stored
// value stays as it is.
LegendSize legend_size_in_use(LegendSize stored);

// The panel's default top-left corner D in view V.
Vec2 legend_default_corner(Rect view, LegendSize size);

// The panel rectangle L: D + offset, kept right of and below V's corner and at least 100 px
// inside V's far edges (a NaN coordinate lands on the bound).
Rect legend_panel(Rect view, LegendSize size, Vec2 offset);

struct LegendList {
    Rect panel;                   // L
    Rect area;                    // A: below the title, 6 px in from the right and bottom edges
    float content = 0.0f;         // C
    float visible = 0.0f;         // H
    float max_scroll = 0.0f;      // M
    float scroll = 0.0f;          // s: the stored scroll limited to 0..M
    std::size_t first = 0;        // f
    std::size_t end = 0;          // e (one past the last laid-out row)
    std::size_t name_chars = 5;   // m
    std::size_t hue_divisor = 1;  // n
};

LegendList legend_list(Rect panel, std::size_t count, float stored_scroll);

// Row j's rectangle, or none when it lies wholly outside the list area.
std::optional<Rect> legend_row(const LegendList& list, std::size_t j);

struct ScrollIndicator {
    std::uint8_t track_alpha = 0;
    std::uint8_t thumb_alpha = 0;
    Rect track;
    Rect thumb;
};

// The fading scroll bar, while the list can scroll and the last wheel step is under 1.5 s old.
std::optional<ScrollIndicator> legend_scroll_indicator(const LegendList& list, Instant scrolled_at,
                                                       Instant now);

// The vertical wheel distance in px: the raw delta when it is over 0.1 in size, else the
// smoothed one. None when neither moves.
std::optional<float> legend_wheel_delta(float raw, float smoothed);

// The new stored scroll after a wheel step of `delta` px.
float legend_scrolled(const LegendList& list, float delta);

// The offset after the title bar moved by `delta`: the whole panel stays inside V when it fits,
// else it sits at V's far edges.
Vec2 legend_moved_offset(Rect view, LegendSize size, Vec2 offset, Vec2 delta);

enum class LegendEdge : std::uint8_t { Left, Right, Bottom };

// The part of `a` inside `b`; empty (zero-sized at a's corner) when they do not meet.
Rect intersect_rects(Rect a, Rect b);
bool rect_is_empty(Rect r);

// The three edge handles of panel L: 6 px wide, centred on the edge.
Rect legend_edge_handle(Rect panel, LegendEdge edge);

struct LegendResize {
    std::optional<LegendSize> new_size;  // present when the size changed: store and save it
    float offset_dx = 0.0f;              // added to the offset's x (right edge only)
};

// A drag of `delta` on one edge, from the frame-start size; a side never goes below 100 px.
LegendResize legend_resized(LegendSize size, LegendEdge edge, Vec2 delta);

}  // namespace moss
