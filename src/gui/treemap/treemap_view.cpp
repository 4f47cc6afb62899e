// The interactive treemap of the active tab: layout upkeep, painting, hover, clicks, zoom and
// tooltips. One frame is a function of the App, the area and the frame's input and time.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "gui/mod.h"
#include "gui/treemap/cell_geometry.h"
#include "gui/treemap/draw_list_chain.h"
#include "gui/treemap/scanning_view.h"
#include "gui/treemap/squarify.h"
#include "gui/treemap/tab_treemap.h"
#include "gui/treemap/treemap_paint.h"
#include "gui/treemap/treemap_tooltip.h"
#include "gui/views.h"
#include "gui/widgets/tooltip.h"
#include "util/utf8.h"

namespace moss {
namespace {

using std::chrono::milliseconds;

// An area narrower or shorter than this draws nothing at all, not even the scanning view.
constexpr float kMinViewSide = 10.0f;

// When now is not later than since, the result is 0, so a clock that steps back never yields a
// negative time.
float elapsed_ms(Instant since, Instant now) {
    return now <= since ? 0.0f : std::chrono::duration<float, std::milli>(now - since).count();
}

// Only a move of more than 1 px on any edge counts, so sub-pixel jitter of the area does not force
// a relayout.
bool edges_moved(Rect a, Rect b) {
    return std::abs(a.min_x - b.min_x) > 1.0f || std::abs(a.min_y - b.min_y) > 1.0f ||
           std::abs(a.max_x - b.max_x) > 1.0f || std::abs(a.max_y - b.max_y) > 1.0f;
}

Rect zoom_rect(const ZoomAnimation& zoom, Instant now) {
    // Progress runs over 500 ms with a cubic ease-out, e = 1 − (1 − t)³. At t = 0.5 the rectangle
    // is already 87.5% of the way to to_rect.
    const float t = std::min(elapsed_ms(zoom.started, now) / 500.0f, 1.0f);
    const float e = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    const Rect a = zoom.from_rect;
    const Rect b = zoom.to_rect;
    return Rect{a.min_x + (b.min_x - a.min_x) * e, a.min_y + (b.min_y - a.min_y) * e,
                a.max_x + (b.max_x - a.max_x) * e, a.max_y + (b.max_y - a.max_y) * e};
}

// A release of `button` over the view that was pressed there and not dragged.
bool clicked(int button, bool hovered) {
    // The pointer must have stayed within the drag threshold since the press, and the invisible
    // button must be the item just deactivated. A press elsewhere that is released over the view
    // therefore does not count.
    const ImGuiIO& io = ImGui::GetIO();
    return hovered && ImGui::IsMouseReleased(button) &&
           io.MouseDragMaxDistanceSqr[button] <= io.MouseDragThreshold * io.MouseDragThreshold &&
           ImGui::IsItemDeactivated();
}

// The top-level cell that holds the hovered node: the node itself or its nearest ancestor that
// is one. The walk up is bounded by the node count, so a damaged parent chain cannot loop.
std::optional<std::size_t> lifted_item(const TabState& tab, std::optional<CellRef> hover) {
    if (!hover) {
        return std::nullopt;
    }
    const std::vector<TreemapItem>& items = tab.treemap_items;
    auto index_of = [&](NodeIndex id) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].id == id) {
                return i;
            }
        }
        return std::nullopt;
    };
    if (const auto direct = index_of(hover->node)) {
        return direct;
    }
    // An Other cell that is not itself a top-level item has no node to walk up from.
    if (hover->node == OTHER_ITEM_ID) {
        return std::nullopt;
    }
    NodeIndex at = hover->node;
    // The contains check also stops the walk at an index that is no longer in the tree.
    for (std::size_t steps = 0; steps < tab.tree.size() && tab.tree.contains(at); ++steps) {
        const std::optional<NodeIndex> parent = tab.tree[at].parent();
        if (!parent) {
            return std::nullopt;
        }
        if (const auto found = index_of(*parent)) {
            return found;
        }
        at = *parent;
    }
    return std::nullopt;
}

void update_hover(TabState& tab, std::optional<CellRef> next, Instant now) {
    const std::optional<CellRef> old = tab.treemap_hover;
    // The old node gets false only when the pointer has left it or moved to another node. The
    // hovered node gets true on every frame.
    if (old && (!next || next->node != old->node)) {
        tab.set_hover(old->node, false, now);
    }
    if (next) {
        tab.set_hover(next->node, true, now);
    }
    tab.treemap_hover = next;
}

void show_tooltip(App& app, TabState& tab, const TreemapHit& hit, Frame& frame) {
    // The tooltip wraps at the display width less 40 px, but never below 40 px.
    const float max_width = std::max(40.0f, ImGui::GetIO().DisplaySize.x - 40.0f);
    const TooltipContext context{current_translations(app.language), frame.fonts, app.icon_textures,
                                 frame.pixels_per_point};
    if (hit.node == OTHER_ITEM_ID) {
        // The block was folded for the rectangle its folder's children were laid out in.
        const std::optional<OtherSummary> other =
            treemap_child_items(tab, hit.parent, clamped_area(hit.bounds)).other;
        // No tooltip is shown when the folder's child items for that area have no folded files.
        if (other && begin_pointer_tooltip(frame)) {
            other_block_tooltip(context, max_width, other->count, other->size);
            end_tooltip();
        }
        return;
    }
    // Nodes that are no longer live get no tooltip.
    if (!tab.is_live_node(hit.node) || !begin_pointer_tooltip(frame)) {
        return;
    }
    const NodeRef node = tab.tree[hit.node];
    treemap_node_tooltip(context, max_width, node.is_dir(), without_controls(node.name()),
                         node.size(), node.disk_size(), node.file_count(), node.dir_count(),
                         node.state(), node.error_message());
    end_tooltip();
}

}  // namespace

void treemap_view(App& app, Rect area, Frame& frame) {
    const Instant now = frame.now;
    // The tests are written as negated >=, so NaN sizes fail as well and return early.
    if (!(area.width() >= kMinViewSide) || !(area.height() >= kMinViewSide) ||
        !rect_is_finite(area)) {
        return;
    }
    TabState& tab = app.active();
    // While scanning, the scanning view replaces the whole treemap: there is no hit testing, no
    // clicks and no tooltips.
    if (tab.scanning) {
        treemap_scanning_view(tab, current_translations(app.language), area, frame);
        return;
    }

    ImGui::SetCursorScreenPos(ImVec2(area.min_x, area.min_y));
    // One invisible button covers the area and takes both mouse buttons. Hover, press and release
    // state then come from the toolkit's item tracking for this button.
    ImGui::InvisibleButton("##treemap", ImVec2(area.width(), area.height()),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered();
    const bool primary_click = clicked(ImGuiMouseButton_Left, hovered);
    const bool secondary_click = clicked(ImGuiMouseButton_Right, hovered);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const bool mouse_known = ImGui::IsMousePosValid(&mouse);

    const bool zooming = tab.zoom.has_value();
    Rect layout = area;
    // During a zoom, the layout is redone every frame on the interpolated rectangle, which can
    // reach past the area. Hover is cleared so no highlight or tooltip follows the moving cells.
    if (zooming) {
        layout = zoom_rect(*tab.zoom, now);
        relayout_treemap(tab, layout, now);
        update_hover(tab, std::nullopt, now);
    } else if (!tab.laid_out_rect || edges_moved(*tab.laid_out_rect, layout) || tab.relayout_due) {
        relayout_treemap(tab, layout, now);
    }
    // The clip is the layout rectangle within the area.
    const Rect clip{std::max(layout.min_x, area.min_x), std::max(layout.min_y, area.min_y),
                    std::min(layout.max_x, area.max_x), std::min(layout.max_y, area.max_y)};

    std::optional<TreemapHit> hover_hit;
    if (!zooming) {
        if (hovered && mouse_known) {
            hover_hit = hit_test_treemap(tab, tab.treemap_items, mouse.x, mouse.y, tab.current_node,
                                         layout);
        }
        update_hover(tab,
                     hover_hit ? std::optional<CellRef>(CellRef{hover_hit->node, hover_hit->parent})
                               : std::nullopt,
                     now);
    }
    // While any hover change is under 500 ms old, another frame is requested so the transition
    // keeps advancing. One such state is enough.
    for (const auto& [id, state] : tab.hover_states) {
        if (elapsed_ms(state.changed_at, now) < 500.0f) {
            frame.repaint.request_now();
            break;
        }
    }
    tab.prune_hover_states(now);

    if (tab.treemap_hover) {
        const NodeIndex node = tab.treemap_hover->node;
        // The hand cursor marks folders and Other blocks, the only cells that react to a primary
        // click.
        if (node == OTHER_ITEM_ID || (tab.tree.contains(node) && tab.tree[node].is_dir())) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        }
    }

    {
        DrawListChain lists(ImGui::GetWindowDrawList(), area, clip, true);
        // A small cell draws a fill (4 vertices, 6 indices) and a fringed outline (16, 72).
        lists.expect(tab.treemap_items.size() * 20, tab.treemap_items.size() * 78);
        TreemapPainter painter{tab, lists, frame.fonts, now, {}, {}, {}};
        const std::optional<std::size_t> lifted = lifted_item(tab, tab.treemap_hover);
        // Painting reads the tab and never changes its cells.
        const std::vector<TreemapItem>& items = tab.treemap_items;
        // The lifted cell is skipped here and painted last. Whatever it draws beyond its edges is
        // then not covered by neighbours painted after it.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (lifted && *lifted == i) {
                continue;
            }
            paint_treemap_level(painter, items[i].id,
                                tab.animated_rect(items[i].id, items[i].rect, now), 0,
                                tab.current_node, layout);
        }
        if (lifted) {
            const TreemapItem& item = items[*lifted];
            paint_treemap_level(painter, item.id, tab.animated_rect(item.id, item.rect, now), 0,
                                tab.current_node, layout);
        }
    }

    // Only a frame in which the oldest glide has ended looks at them all (tens of thousands).
    if (!tab.rect_animations.empty() && elapsed_ms(tab.oldest_rect_animation, now) >= 200.0f) {
        // oldest ends as the earliest start among the glides that remain. The next full sweep
        // therefore waits until that glide reaches 200 ms.
        Instant oldest = now;
        tab.rect_animations.erase_if([now, &oldest](const auto& entry) {
            const Instant started = entry.second.started;
            if (elapsed_ms(started, now) >= 200.0f) {
                return true;
            }
            oldest = std::min(oldest, started);
            return false;
        });
        tab.oldest_rect_animation = oldest;
    }
    // Glides that are still running need another frame.
    if (!tab.rect_animations.empty()) {
        frame.repaint.request_now();
    }

    // While the context menu shows, the view returns before any click handling or tooltip.
    if (show_node_context_menu(app, area, frame)) {
        return;
    }

    // During a zoom the cells still move: like a primary click, a secondary one is ignored, or
    // its menu would stay with a node that slides away from under it.
    if (!zooming && secondary_click && mouse_known) {
        const std::optional<TreemapHit> hit =
            hit_test_treemap(tab, tab.treemap_items, mouse.x, mouse.y, tab.current_node, layout);
        // Any hit consumes the secondary click, but an Other block opens no menu.
        if (hit) {
            if (hit->node != OTHER_ITEM_ID) {
                tab.menu_target = MenuTarget{hit->node, Vec2{mouse.x, mouse.y}};
            }
            return;
        }
    }

    if (tab.zoom) {
        // The zoom ends after 500 ms, the same span zoom_rect eases over; until then, each frame
        // asks for another.
        if (elapsed_ms(tab.zoom->started, now) >= 500.0f) {
            tab.zoom.reset();
        } else {
            frame.repaint.request_now();
        }
    }

    // take_due_click yields a click registered in an earlier frame once it becomes due. An Other
    // block toggles its folder's expanded Other, a folder toggles its own expansion, and a file
    // does nothing.
    if (const std::optional<CellRef> due = tab.take_due_click(now)) {
        if (due->node == OTHER_ITEM_ID) {
            tab.toggle_other_expanded(due->folder, now);
        } else if (tab.tree.contains(due->node) && tab.tree[due->node].is_dir()) {
            tab.toggle_dir_expanded(due->node, now);
        }
    }
    // Repainting continues while a click waits, so it is taken once due even without new input.
    if (tab.clicks.pending) {
        frame.repaint.request_now();
    }

    if (!zooming && primary_click && mouse_known) {
        const std::optional<DeepestHit> hit =
            deepest_node_at(tab, tab.treemap_items, mouse.x, mouse.y, tab.current_node);
        // When register_click accepts the click, an Other block opens its folder and marks that
        // folder's Other expanded. A folder zooms in from its cell to the area.
        if (hit && tab.register_click(hit->node, hit->parent, now)) {
            if (hit->node == OTHER_ITEM_ID) {
                tab.open_dir(hit->parent, now);
                tab.expanded_others.insert(hit->parent);
            } else if (tab.tree.contains(hit->node) && tab.tree[hit->node].is_dir()) {
                tab.zoom_into_dir(hit->node, hit->cell, area, now);
            }
        }
    }

    // hover_hit stays empty during a zoom, so a tooltip only appears when a cell was hit this
    // frame and the hover still holds.
    if (hover_hit && tab.treemap_hover) {
        show_tooltip(app, tab, *hover_hit, frame);
    }
}

}  // namespace moss
