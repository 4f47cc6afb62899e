/*
 * Computes the sunburst legend without drawing: which children become rows, their order and
 * percentages, where the panel sits, which rows are laid out for the current scroll, the fading
 * scroll indicator, and how drags change the stored offset and size. legend_items fills a reused
 * buffer, order_legend_rows sorts only the visible range, and legend_entry copies names just for
 * those rows. legend_list turns a panel and a row count into the scroll state that legend_row,
 * legend_scroll_indicator and legend_scrolled read. Comparisons are written so that NaN falls to a
 * fallback.
 */
#include "gui/sunburst/legend_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/sunburst/sunburst_layout.h"
#include "util/utf8.h"

namespace moss {

namespace {

// Float to a count: NaN and negatives give 0, values past the range the largest count.
std::size_t to_count(float v) {
    // Written as !(v > 0) so that NaN also lands here: -2.5 and NaN give 0, while 3.9 gives 3.
    if (!(v > 0.0f)) {
        return 0;
    }
    if (v >= static_cast<float>(std::numeric_limits<std::size_t>::max())) {
        return std::numeric_limits<std::size_t>::max();
    }
    return static_cast<std::size_t>(v);
}

// Limits to [lo, hi], taking the lower bound first; a NaN value or bound is ignored.
float limit(float v, float lo, float hi) {
    // For example, v = NaN with bounds 0..50 gives 0. When lo > hi, hi wins: v = 10 with bounds
    // 80..50 gives 50.
    return std::fmin(std::fmax(v, lo), hi);
}

}  // namespace

bool legend_shown(const Tree& tree, NodeIndex shown, SizeMode mode) {
    if (!tree.contains(shown)) {
        return false;
    }
    const NodeRef folder = tree.node(shown);
    // has_children is checked before the child list is read. A folder whose value is 0 in this
    // mode gets no legend, even with children.
    return folder.has_children() && !folder.children().empty() && node_value(folder, mode) != 0;
}

bool legend_items(const Tree& tree, NodeIndex shown, SizeMode mode,
                  std::vector<LegendItem>& items) {
    items.clear();
    if (!legend_shown(tree, shown, mode)) {
        return false;
    }
    const ChildList children = tree.node(shown).children();
    items.reserve(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::uint32_t id = children[i];
        if (!tree.contains(id)) {
            continue;
        }
        const NodeRef child = tree.node(id);
        const std::uint64_t size = node_value(child, mode);
        // position keeps the child-list index i rather than the row count, so skipped children do
        // not disturb the tie order.
        if (size == 0 || child.name().empty()) {
            continue;
        }
        items.push_back(LegendItem{size, static_cast<std::uint32_t>(i), child.is_dir(), id});
    }
    return true;
}

void order_legend_rows(std::vector<LegendItem>& items, std::size_t first, std::size_t end) {
    // Size, then child-list position, is a strict order that equals the stable sort's result.
    const auto before = [](const LegendItem& a, const LegendItem& b) {
        // For example, sizes 5 at position 2, 9 at position 0 and 5 at position 1 order as 9, then
        // 5@1, then 5@2.
        return a.size != b.size ? a.size > b.size : a.position < b.position;
    };
    end = std::min(end, items.size());
    if (first >= end) {
        return;
    }
    const auto begin = items.begin() + static_cast<std::ptrdiff_t>(first);
    // nth_element puts the right item at `first`, with every item that precedes it placed before
    // it. The partial_sort from `first` onward then picks only among later items. When first is 0
    // the step is not needed.
    if (first > 0) {
        std::nth_element(items.begin(), begin, items.end(), before);
    }
    std::partial_sort(begin, items.begin() + static_cast<std::ptrdiff_t>(end), items.end(), before);
}

double legend_share_total(const Tree& tree, NodeIndex shown, SizeMode mode,
                          const std::vector<LegendItem>& items) {
    double children_sum = 0.0;
    for (const LegendItem& item : items) {
        children_sum += static_cast<double>(item.size);
    }
    return share_total(node_value(tree.node(shown), mode), children_sum);
}

LegendEntry legend_entry(const Tree& tree, const LegendItem& item, double total) {
    // For example, size 250 of a total of 1000 gives 25.0.
    const double percent = static_cast<double>(item.size) / total * 100.0;
    // The name is shown on one line (rows and tooltip); the node is what actions use.
    return LegendEntry{without_controls(tree.node(item.node).name()), item.node, item.size,
                       item.is_dir, static_cast<float>(percent)};
}

std::optional<std::vector<LegendEntry>> legend_entries(const Tree& tree, NodeIndex shown,
                                                       SizeMode mode) {
    std::vector<LegendItem> items;
    if (!legend_items(tree, shown, mode, items)) {
        return std::nullopt;
    }
    order_legend_rows(items, 0, items.size());
    const double total = legend_share_total(tree, shown, mode, items);
    std::vector<LegendEntry> entries;
    entries.reserve(items.size());
    for (const LegendItem& item : items) {
        entries.push_back(legend_entry(tree, item, total));
    }
    return entries;
}

LegendSize legend_size_in_use(LegendSize stored) {
    const LegendSize defaults;
    // Each side falls back on its own: a stored {NaN, 300} keeps 300 as its height.
    return LegendSize{std::isfinite(stored.width) ? stored.width : defaults.width,
                      std::isfinite(stored.height) ? stored.height : defaults.height};
}

Vec2 legend_default_corner(Rect view, LegendSize size) {
    // The top-right corner: view max_x 800 and width 200 give x = 800 - 200 - 16 = 584.
    return Vec2{view.max_x - size.width - kLegendMargin, view.min_y + kLegendMargin};
}

Rect legend_panel(Rect view, LegendSize size, Vec2 offset) {
    const Vec2 d = legend_default_corner(view, size);
    // For example, view 0..800, width 200 and offset -700 give 584 - 700 = -116, which is raised
    // to 0.
    const float x = limit(d.x + offset.x, view.min_x, view.max_x - kLegendMinSide);
    const float y = limit(d.y + offset.y, view.min_y, view.max_y - kLegendMinSide);
    return Rect{x, y, x + size.width, y + size.height};
}

LegendList legend_list(Rect panel, std::size_t count, float stored_scroll) {
    LegendList list;
    list.panel = panel;
    list.area = Rect{panel.min_x, panel.min_y + kLegendTitleHeight, panel.max_x - kLegendEdge,
                     panel.max_y - kLegendEdge};
    list.content = kLegendRowHeight * static_cast<float>(count);
    list.visible = list.area.max_y - list.area.min_y;
    // For example, 20 rows give content 520; with a visible height of 200, max_scroll is 320.
    list.max_scroll = std::fmax(0.0f, list.content - list.visible);
    list.scroll = std::fmin(std::fmax(0.0f, stored_scroll), list.max_scroll);
    // Scroll 60 gives first = floor(60/26) = 2. rows = ceil(200/26) + 1 = 9, where the extra row
    // covers a partly shown one. So end = min(20, 11) = 11.
    list.first = to_count(std::floor(list.scroll / kLegendRowHeight));
    const std::size_t rows = to_count(std::ceil(list.visible / kLegendRowHeight) + 1.0f);
    // min(count, rows) keeps the sum from overflowing size_t; first is then pulled down to end, so
    // the range never reverses.
    list.end = std::min(count, list.first + std::min(count, rows));
    list.first = std::min(list.first, list.end);
    // One character per 7 px once 70 px are kept for the percent, at least 5. A 300 px panel gives
    // floor((300 - 6 - 70)/7) = 32.
    list.name_chars = std::max<std::size_t>(
        to_count(std::floor(((panel.max_x - kLegendEdge - panel.min_x) - 70.0f) / 7.0f)), 5);
    list.hue_divisor = std::max<std::size_t>(count, 1);
    return list;
}

std::optional<Rect> legend_row(const LegendList& list, std::size_t j) {
    const float top = list.area.min_y + kLegendRowHeight * static_cast<float>(j) - list.scroll;
    const float bottom = top + kLegendRowHeight;
    if (bottom < list.area.min_y || top > list.area.max_y) {
        return std::nullopt;
    }
    return Rect{list.area.min_x, top, list.area.max_x, bottom};
}

std::optional<ScrollIndicator> legend_scroll_indicator(const LegendList& list, Instant scrolled_at,
                                                       Instant now) {
    if (!(list.max_scroll > 0.0f)) {
        return std::nullopt;
    }
    // A now before scrolled_at counts as zero elapsed time, which shows the indicator at full
    // strength.
    const auto elapsed = now > scrolled_at ? now - scrolled_at : Instant::duration{};
    if (elapsed >= kLegendIndicatorFade) {
        return std::nullopt;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Fades linearly over 1500 ms: at 750 ms a = 0.5, which gives track alpha 15 and thumb alpha
    // 75.
    const float a = std::max(0.0f, 1.0f - static_cast<float>(ms) / 1500.0f);
    if (!(a > 0.01f)) {
        return std::nullopt;
    }
    const Rect& l = list.panel;
    ScrollIndicator ind;
    ind.track = Rect{l.max_x - 8.0f, l.min_y + 34.0f, l.max_x - 2.0f, l.max_y - 8.0f};
    const float track_height = ind.track.height();
    // The thumb is the visible fraction of the track, at least 20 px. Visible 200 of content 520
    // on a 300 px track gives about 115 px. max_scroll > 0 was checked above, so the division
    // below is defined.
    const float thumb = std::max(list.visible / list.content * track_height, 20.0f);
    const float top = l.min_y + 34.0f + (track_height - thumb) * list.scroll / list.max_scroll;
    ind.thumb = Rect{l.max_x - 8.0f, top, l.max_x - 2.0f, top + thumb};
    ind.track_alpha = static_cast<std::uint8_t>(std::clamp(30.0f * a, 0.0f, 255.0f));
    ind.thumb_alpha = static_cast<std::uint8_t>(std::clamp(150.0f * a, 0.0f, 255.0f));
    return ind;
}

std::optional<float> legend_wheel_delta(float raw, float smoothed) {
    const float d = std::fabs(raw) > 0.1f ? raw : smoothed;
    if (!(std::fabs(d) > 0.1f)) {
        return std::nullopt;
    }
    return d;
}

float legend_scrolled(const LegendList& list, float delta) {
    // A positive delta lowers the scroll: scroll 100 with delta 40 gives 60, limited to
    // 0..max_scroll.
    return std::fmin(std::fmax(0.0f, list.scroll - delta), list.max_scroll);
}

Vec2 legend_moved_offset(Rect view, LegendSize size, Vec2 offset, Vec2 delta) {
    const Vec2 d = legend_default_corner(view, size);
    // Unlike legend_panel, this keeps the whole panel inside the view. For example, view 0..800,
    // width 200, default x 584, offset 0 and delta 100 give 684, limited to 600, so the returned x
    // offset is 16.
    const float x = limit(d.x + offset.x + delta.x, view.min_x, view.max_x - size.width);
    const float y = limit(d.y + offset.y + delta.y, view.min_y, view.max_y - size.height);
    return Vec2{x - d.x, y - d.y};
}

Rect intersect_rects(Rect a, Rect b) {
    Rect r{std::fmax(a.min_x, b.min_x), std::fmax(a.min_y, b.min_y), std::fmin(a.max_x, b.max_x),
           std::fmin(a.max_y, b.max_y)};
    if (!(r.max_x > r.min_x) || !(r.max_y > r.min_y)) {
        return Rect{r.min_x, r.min_y, r.min_x, r.min_y};
    }
    return r;
}

bool rect_is_empty(Rect r) {
    return !(r.max_x > r.min_x) || !(r.max_y > r.min_y);
}

Rect legend_edge_handle(Rect panel, LegendEdge edge) {
    const float half = kLegendEdge / 2.0f;
    switch (edge) {
        case LegendEdge::Left:
            // Side handles run from below the title to kLegendEdge above the bottom, so they stay
            // clear of the title bar and of the bottom handle.
            return Rect{panel.min_x - half, panel.min_y + kLegendTitleHeight, panel.min_x + half,
                        panel.max_y - kLegendEdge};
        case LegendEdge::Right:
            return Rect{panel.max_x - half, panel.min_y + kLegendTitleHeight, panel.max_x + half,
                        panel.max_y - kLegendEdge};
        case LegendEdge::Bottom:
            break;
    }
    return Rect{panel.min_x + kLegendEdge, panel.max_y - half, panel.max_x - kLegendEdge,
                panel.max_y + half};
}

LegendResize legend_resized(LegendSize size, LegendEdge edge, Vec2 delta) {
    LegendResize result;
    LegendSize next = size;
    float before = size.width;
    float after = 0.0f;
    switch (edge) {
        case LegendEdge::Left:
            // Dragging the left edge right narrows the panel: width 250 with delta.x 200 gives 50,
            // raised to 100.
            after = next.width = std::fmax(size.width - delta.x, kLegendMinSide);
            break;
        case LegendEdge::Right:
            after = next.width = std::fmax(size.width + delta.x, kLegendMinSide);
            break;
        case LegendEdge::Bottom:
            before = size.height;
            after = next.height = std::fmax(size.height + delta.y, kLegendMinSide);
            break;
    }
    if (after != before) {  // also true when either is NaN
        result.new_size = next;
        // The default corner is measured from the view's right edge, so a wider panel would grow
        // leftward. Adding delta.x keeps its left side in place. For the left edge, the shift of
        // the default corner already moves the left side with the drag.
        if (edge == LegendEdge::Right) {
            result.offset_dx = delta.x;
        }
    }
    return result;
}

}  // namespace moss
