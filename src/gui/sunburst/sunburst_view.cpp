// The sunburst view of the active tab: rings with a hover highlight, the centre with the way
// back, the legend, and the pointer's clicks and tooltip.
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include <imgui.h>

#include "gui/mod.h"
#include "gui/sunburst/chart_painter.h"
#include "gui/sunburst/sunburst_frame_rules.h"
#include "gui/sunburst/sunburst_hit.h"
#include "gui/sunburst/sunburst_layout.h"
#include "gui/sunburst/sunburst_legend.h"
#include "gui/sunburst/sunburst_paint.h"
#include "gui/sunburst/sunburst_tooltips.h"
#include "gui/views.h"
#include "gui/widgets/tooltip.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {

namespace {

// How long after a node's hover change frames keep being requested, so the fade runs even without
// input.
constexpr std::chrono::milliseconds kFadeRepaintWindow{500};
// Vertices the centre may add: two circles at the toolkit's most segments, the arrow and slack.
constexpr unsigned kCentreVertexBound = 4 * 512 + 64;

ImVec2 vec(Vec2 p) {
    return ImVec2(p.x, p.y);
}

// A release of `button` over the area that did not drag.
bool clicked_without_drag(ImGuiMouseButton button) {
    // Squared distances are compared, so no square root is needed; the largest distance dragged
    // since the press decides.
    const ImGuiIO& io = ImGui::GetIO();
    return ImGui::IsMouseReleased(button) &&
           io.MouseDragMaxDistanceSqr[button] <= io.MouseDragThreshold * io.MouseDragThreshold;
}

// The child and Other caches are emptied before the new layout is made. The rect, clock and flag
// recorded at the end are what sunburst_needs_rebuild checks on later frames.
void rebuild_segments(TabState& tab, const ChartGeometry& geometry, Instant now) {
    tab.child_items_cache.borrow()->clear();
    tab.other_block_cache.borrow()->clear();
    const SunburstLayoutParams params{tab.sunburst_max_depth, tab.sunburst_min_sweep,
                                      tab.size_mode};
    tab.sunburst_segments =
        layout_sunburst_chart(params, tab.tree, tab.current_node, geometry.hole, geometry.radius);
    tab.laid_out_rect = geometry.view;
    tab.layout_clock = now;
    tab.relayout_due = false;
}

// Two passes: segments outside the highlight first, then highlighted ones pushed outward, so they
// are drawn over their neighbours. The hovered segment gets a stronger lightening, scaled by fade.
void paint_rings(ChartPainter& painter, const FontSet* fonts, const Tree& tree,
                 const std::vector<SunburstSegment>& segments, Vec2 centre,
                 const std::unordered_set<NodeIndex>& highlight, std::optional<NodeIndex> hovered,
                 float fade) {
    std::string buffer;
    const auto mid = [](const SunburstSegment& s) { return (s.start + s.end) * 0.5f; };
    for (const SunburstSegment& s : segments) {
        if (highlight.contains(s.node)) {
            continue;
        }
        const Rgb fill = segment_color(mid(s), s.is_dir, s.depth);
        paint_ring_segment(painter, centre, s.inner_radius, s.outer_radius, s.start, s.end, fill,
                           1.0f, outline_color(fill));
        if (fonts != nullptr) {
            paint_segment_label(painter, *fonts, tree, s, centre, 0.0f, buffer);
        }
    }
    if (highlight.empty()) {
        return;
    }
    // Both radii are shifted by the same push, so a highlighted ring keeps its thickness.
    const float push = highlight_push(fade);
    for (const SunburstSegment& s : segments) {
        if (!highlight.contains(s.node)) {
            continue;
        }
        const Rgb base = segment_color(mid(s), s.is_dir, s.depth);
        const Rgb fill = lighten_color(base, highlight_amount(hovered == s.node) * fade);
        paint_ring_segment(painter, centre, s.inner_radius + push, s.outer_radius + push, s.start,
                           s.end, fill, 1.0f, outline_color(fill));
        if (fonts != nullptr) {
            paint_segment_label(painter, *fonts, tree, s, centre, push, buffer);
        }
    }
}

// The disc takes its hover colour only when the pointer is in the hole and there is a way back.
// centre_layout places the arrow and the text slots.
void paint_centre(ChartPainter& painter, const FontSet* fonts, const TabState& tab,
                  const ChartGeometry& geometry, bool in_hole) {
    const bool back = !tab.back_stack.empty();
    const Vec2 c = geometry.centre;
    const float hole = geometry.hole;
    // One reservation covers both circles, the arrow and the text calls' own reservations.
    ImDrawList* list = painter.reserve(kCentreVertexBound);
    const Rgb disc = in_hole && back ? kDiscBackHoverColor : kDiscColor;
    list->AddCircleFilled(vec(c), hole, to_imgui(to_color32(disc)));
    list->AddCircle(vec(c), hole, to_imgui(to_color32(kDiscOutlineColor)), 0, 1.0f);
    const CentreLayout layout = centre_layout(c, hole, back);
    if (layout.arrow) {
        const auto& a = *layout.arrow;
        const Rgb arrow = in_hole ? kBackArrowHoverColor : kBackArrowColor;
        list->AddTriangleFilled(vec(a[0]), vec(a[1]), vec(a[2]), to_imgui(to_color32(arrow)));
    }
    // Without a valid current node or fonts, only the disc and arrow are drawn.
    if (!tab.tree.contains(tab.current_node) || fonts == nullptr) {
        return;
    }
    const NodeRef node = tab.tree.node(tab.current_node);
    if (layout.name_at) {
        std::string line_buffer;
        std::string buffer;
        const std::string_view name = truncate_with_ellipsis(
            without_controls(node.name(), line_buffer), layout.name_chars, buffer);
        paint_centred_text(painter, font_at(*fonts, 11.0f), 11.0f, *layout.name_at,
                           kCentreNameColor, name);
    }
    if (layout.size_at) {
        paint_centred_text(painter, font_at(*fonts, 10.0f), 10.0f, *layout.size_at,
                           kCentreHintColor, format_size(node_value(node, tab.size_mode)));
    }
    if (layout.hint_at) {
        paint_centred_text(painter, font_at(*fonts, 9.0f), 9.0f, *layout.hint_at, kCentreHintColor,
                           kBackHint);
    }
}

void show_segment_tooltip(App& app, Frame& frame, NodeIndex node) {
    const TabState& tab = app.active();
    if (!tab.tree.contains(node) || frame.fonts == nullptr) {
        return;
    }
    const NodeRef n = tab.tree.node(node);
    const std::string name = without_controls(n.name());
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (!begin_tooltip(frame, ImVec2(mouse.x + 12.0f, mouse.y + 12.0f))) {
        return;
    }
    segment_tooltip(TooltipContext{current_translations(app.language), *frame.fonts,
                                   app.icon_textures, frame.pixels_per_point},
                    ImGui::GetIO().DisplaySize.x - 40.0f, n.is_dir(), name, n.disk_size(), n.size(),
                    n.file_count(), n.dir_count());
    end_tooltip();
}

}  // namespace

// Each frame runs in order: geometry, optional relayout, the legend's handles, the press area,
// hover, highlight, painting, the legend, the context menu, clicks and the tooltip.
void sunburst_view(App& app, Rect area, Frame& frame) {
    TabState& tab = app.active();
    const Instant now = frame.now;
    // Without geometry nothing is drawn and no tab state changes.
    const std::optional<ChartGeometry> geometry = chart_geometry(area, tab.sunburst_hole_ratio);
    if (!geometry) {
        return;
    }
    if (sunburst_needs_rebuild(tab.laid_out_rect, area, tab.relayout_due, tab.scanning,
                               tab.layout_clock, now)) {
        rebuild_segments(tab, *geometry, now);
    }

    // The legend's edge handles claim a press before the chart's area can.
    const LegendHandles handles = legend_handles(app, area);

    ImGui::SetCursorScreenPos(ImVec2(area.min_x, area.min_y));
    // True on a release whose press began on the chart itself, not on a legend handle or the
    // legend, which take the press first.
    const bool released_on_chart = ImGui::InvisibleButton(
        "##sunburst_area", ImVec2(area.width(), area.height()),
        ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool area_hovered = ImGui::IsItemHovered();
    // Copied so that the legend, menu and click calls below, which take the App, cannot change the
    // vector that the segment indexes here refer to.
    const std::vector<SunburstSegment> segments = tab.sunburst_segments;

    // Hover.
    std::optional<Vec2> pointer;
    // The pointer counts only while the press area is hovered, so windows over the chart block
    // hover on it.
    if (area_hovered && ImGui::IsMousePosValid()) {
        pointer = Vec2{ImGui::GetIO().MousePos.x, ImGui::GetIO().MousePos.y};
    }
    const ChartPointer at = chart_pointer(segments, pointer, geometry->centre, geometry->hole);
    std::optional<NodeIndex> hovered;
    if (at.segment) {
        hovered = segments[*at.segment].node;
    }
    if (at.in_hole || (at.segment && segments[*at.segment].is_dir)) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    // The previous hover is kept for ending its hover state and for choosing the highlight focus.
    const std::optional<NodeIndex> previous = tab.sunburst_hover;
    // Leaving a node is recorded only when the hovered node actually changes.
    if (previous && hovered != previous) {
        tab.set_hover(*previous, false, now);
    }
    if (hovered) {
        tab.set_hover(*hovered, true, now);
    }
    tab.sunburst_hover = hovered;
    // No repaint is requested for fades while scanning. The first state changed within the window
    // requests one, and the `now >= changed_at` check keeps the subtraction from going negative.
    if (!tab.scanning) {
        for (const auto& [node, state] : tab.hover_states) {
            if (now >= state.changed_at && now - state.changed_at < kFadeRepaintWindow) {
                frame.repaint.request_now();
                break;
            }
        }
    }
    // Old hover states are pruned only after the repaint check has read them.
    tab.prune_hover_states(now);

    // Highlight.
    std::unordered_set<NodeIndex> highlight;
    float fade = 0.0f;
    // Without a focus the set stays empty and fade stays 0, so paint_rings draws a single pass.
    if (const std::optional<NodeIndex> focus = highlight_focus(hovered, previous)) {
        highlight = highlight_set(segments, *focus);
        fade = tab.hover_fade(*focus, hovered.has_value(), now).fast;
    }

    {
        // The painter is scoped to this block, so its use ends before the legend is drawn over the
        // chart.
        ChartPainter painter(area);
        paint_rings(painter, frame.fonts, tab.tree, segments, geometry->centre, highlight, hovered,
                    fade);
        paint_centre(painter, frame.fonts, tab, *geometry, at.in_hole);
    }

    sunburst_legend(app, area, frame, handles);
    // With the menu shown, clicks and the tooltip are skipped this frame.
    if (show_node_context_menu(app, area, frame)) {
        return;
    }

    // Clicks: releases over the area, pressed there, that did not drag.
    TabState& active = app.active();
    const ImGuiIO& io = ImGui::GetIO();
    const Vec2 q{io.MousePos.x, io.MousePos.y};
    const float d = std::hypot(q.x - geometry->centre.x, q.y - geometry->centre.y);
    // A right click on a segment sets the menu target, except for the Other item or a node no
    // longer in the tree. Either way it returns, so no left click or tooltip is handled.
    if (released_on_chart && ImGui::IsMousePosValid() &&
        clicked_without_drag(ImGuiMouseButton_Right)) {
        if (const auto hit = hit_test_segment(segments, q, geometry->centre)) {
            const NodeIndex node = segments[*hit].node;
            if (node != OTHER_ITEM_ID && active.tree.contains(node)) {
                active.menu_target = MenuTarget{node, q};
            }
            return;
        }
    }
    if (released_on_chart && ImGui::IsMousePosValid() &&
        clicked_without_drag(ImGuiMouseButton_Left)) {
        // A left click in the hole goes back; on a folder segment it opens that folder; a file
        // segment does nothing.
        if (d < geometry->hole) {
            active.go_back(now);
        } else if (const auto hit = hit_test_segment(segments, q, geometry->centre)) {
            if (segments[*hit].is_dir) {
                active.open_dir(segments[*hit].node, now);
            }
        }
    }

    // The tooltip shows only while a segment is hovered and the chart area is hovered.
    if (hovered && area_hovered) {
        show_segment_tooltip(app, frame, *hovered);
    }
}

}  // namespace moss
