/*
 * Draws the sunburst's legend as a borderless floating window inside the view, with a draggable
 * title, scrolling rows of swatch, name and percent, and three edge handles for resizing.
 * legend_handles runs first and hands sunburst_legend the edge that is hovered or dragged; both
 * derive the same panel rect from the stored size and offset, so the edges and the painting agree.
 * An edge drag holds the toolkit's active id, so it lasts while the button stays down, even off
 * the edge. Clicks, scrolls and drags are collected while painting and applied to the tab and
 * config after the window ends.
 */
#include "gui/sunburst/sunburst_legend.h"

#include <cmath>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "gui/layers.h"
#include "gui/mod.h"
#include "gui/sunburst/sunburst_colors.h"
#include "gui/sunburst/sunburst_layout.h"
#include "gui/sunburst/sunburst_paint.h"
#include "gui/sunburst/sunburst_tooltips.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/tooltip.h"
#include "util/format.h"

namespace moss {

namespace {

constexpr const char* kLegendWindow = "##sunburst_legend";
// Edges are checked in this order, and the first hovered one decides the resize cursor.
constexpr LegendEdge kEdges[] = {LegendEdge::Left, LegendEdge::Right, LegendEdge::Bottom};

ImVec2 vec(float x, float y) {
    return ImVec2(x, y);
}

// Each edge needs its own id within the host window, so only one edge holds a drag at a time.
const char* edge_id(LegendEdge edge) {
    switch (edge) {
        case LegendEdge::Left:
            return "##legend_edge_left";
        case LegendEdge::Right:
            return "##legend_edge_right";
        case LegendEdge::Bottom:
            break;
    }
    return "##legend_edge_bottom";
}

ImU32 col(Color32 c) {
    return to_imgui(c);
}

void add_text(ImDrawList* list, const FontSet* fonts, float size, ImVec2 at, ImU32 color,
              std::string_view text) {
    list->AddText(font_at(fonts, size), size, at, color, text.data(), text.data() + text.size());
}

ImVec2 text_size(const FontSet* fonts, float size, std::string_view text) {
    return font_at(fonts, size)
        ->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

}  // namespace

LegendHandles legend_handles(App& app, Rect view) {
    LegendHandles result;
    const TabState& tab = app.active();
    if (!legend_shown(tab.tree, tab.current_node, tab.size_mode)) {
        return result;
    }
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* host = ImGui::GetCurrentWindow();
    // Null until the legend window has been opened once.
    const ImGuiWindow* legend = ImGui::FindWindowByName(kLegendWindow);
    const LegendSize size = legend_size_in_use(app.config.legend_size);
    const Rect panel = legend_panel(view, size, tab.legend_offset);
    const Vec2 mouse{g.IO.MousePos.x, g.IO.MousePos.y};
    // The pointer counts as over the chart's window or the legend window, so the handles still
    // respond where the legend covers the host.
    const bool over_us =
        g.HoveredWindow == host || (legend != nullptr && g.HoveredWindow == legend);
    const Rect clip{host->ClipRect.Min.x, host->ClipRect.Min.y, host->ClipRect.Max.x,
                    host->ClipRect.Max.y};
    for (const LegendEdge edge : kEdges) {
        const ImGuiID id = host->GetID(edge_id(edge));
        // Clipped to the view and to the host's clip rect, so an edge that does not show cannot be
        // grabbed.
        const Rect handle =
            intersect_rects(intersect_rects(legend_edge_handle(panel, edge), view), clip);
        // An edge is hovered only while no other item is active, or while this edge already is.
        const bool hovered = over_us && !rect_is_empty(handle) &&
                             rect_contains(handle, mouse.x, mouse.y) &&
                             (g.ActiveId == 0 || g.ActiveId == id);
        // The press only grabs the handle: movement counts from the next frame.
        const bool held = g.ActiveId == id;
        if (hovered && !held && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            ImGui::SetActiveID(id, host);
        }
        if (held) {
            // Letting go releases the edge; a held edge reports its movement on every frame the
            // button stays down.
            if (!g.IO.MouseDown[ImGuiMouseButton_Left]) {
                ImGui::ClearActiveID();
            } else {
                result.dragged = edge;
                result.delta = Vec2{g.IO.MouseDelta.x, g.IO.MouseDelta.y};
            }
        }
        // A held edge keeps its cursor even after the pointer leaves it.
        if ((hovered || g.ActiveId == id) && !result.hovered) {
            result.hovered = edge;
        }
    }
    return result;
}

void sunburst_legend(App& app, Rect view, Frame& frame, const LegendHandles& handles) {
    TabState& tab = app.active();
    std::vector<LegendItem>& items = app.legend_items;
    // The item vector belongs to the app and is filled here; when no legend applies, nothing is
    // drawn or changed.
    if (!legend_items(tab.tree, tab.current_node, tab.size_mode, items)) {
        return;
    }
    const double total = legend_share_total(tab.tree, tab.current_node, tab.size_mode, items);
    const Palette palette = current_palette(app.installed_palette);
    const Translations& texts = current_translations(app.language);
    const FontSet* fonts = frame.fonts;
    const ImGuiIO& io = ImGui::GetIO();
    const Vec2 mouse{io.MousePos.x, io.MousePos.y};
    const bool mouse_known = ImGui::IsMousePosValid();

    const LegendSize size = legend_size_in_use(app.config.legend_size);
    const Rect panel = legend_panel(view, size, tab.legend_offset);
    // Only rows first to end show, and order_legend_rows is given just that range.
    const LegendList list = legend_list(panel, items.size(), tab.legend_scroll);
    order_legend_rows(items, list.first, list.end);
    // Everything of the legend stays inside V, so it never covers the panels around the view.
    const Rect shown = intersect_rects(panel, view);

    // What the rows and the title ask for is kept here and applied once the legend window has
    // ended.
    std::optional<NodeIndex> navigate;
    std::optional<MenuTarget> menu;
    bool legend_hovered = false;
    bool title_hovered = false;
    bool title_held = false;
    bool title_dragged = false;
    Vec2 title_delta;

    // With nothing of the panel inside the view no window opens and the wheel is ignored, since
    // the legend cannot be hovered; handle drags still apply below.
    if (!rect_is_empty(shown)) {
        // Painting starts from the panel's own corner, which may lie outside the view; the clip
        // rect hides whatever is past it.
        const float x0 = panel.min_x;
        const float y0 = panel.min_y;
        ImGui::SetNextWindowPos(vec(shown.min_x, shown.min_y));
        ImGui::SetNextWindowSize(vec(shown.width(), shown.height()));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
        // A minimum size of 1 lets the window shrink to a thin visible strip of the panel instead
        // of the toolkit's default minimum.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
        ImGui::Begin(kLegendWindow, nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav);
        place_in_layer(frame, Layer::Panels);
        legend_hovered = ImGui::IsWindowHovered();
        ImDrawList* draw = ImGui::GetWindowDrawList();
        // A huge stored size is cut to just beyond what shows, keeping every vertex sane.
        const Rect drawn = intersect_rects(
            panel, Rect{shown.min_x - 16, shown.min_y - 16, shown.max_x + 16, shown.max_y + 16});
        const float x1 = drawn.max_x;
        const float y1 = drawn.max_y;
        // The outline lies just outside L, so the clip keeps one more pixel.
        draw->PushClipRect(vec(shown.min_x - 1, shown.min_y - 1),
                           vec(shown.max_x + 1, shown.max_y + 1), true);
        draw->AddRectFilled(vec(x0, y0), vec(x1, y1), col(palette.surface), kLegendRounding);
        // Half a pixel out on each side, so the 1-px border is drawn just outside the fill.
        draw->AddRect(vec(x0 - 0.5f, y0 - 0.5f), vec(x1 + 0.5f, y1 + 0.5f), col(palette.border),
                      kLegendRounding + 0.5f, 0, 1.0f);

        // Title bar.
        ImGui::SetCursorScreenPos(vec(x0, y0));
        // At least 1 px wide, since a zero-width button has no area to click.
        ImGui::InvisibleButton("##legend_title",
                               vec(std::fmax(size.width, 1.0f), kLegendTitleHeight));
        title_hovered = ImGui::IsItemHovered();
        title_held = ImGui::IsItemActive();
        // On the press frame the title is only taken; its movement counts from the next frame, as
        // with the edges.
        if (title_held && !ImGui::IsItemActivated()) {
            title_dragged = true;
            title_delta = Vec2{io.MouseDelta.x, io.MouseDelta.y};
        }
        draw->AddRectFilled(vec(x0, y0), vec(x1, y0 + kLegendTitleHeight),
                            col(palette.surface_raised), kLegendRounding,
                            ImDrawFlags_RoundCornersTop);
        const std::string_view title = texts.text(Slot::legend_title);
        const ImVec2 title_extent = text_size(fonts, 13.0f, title);
        add_text(draw, fonts, 13.0f,
                 vec((x0 + x1) / 2 - title_extent.x / 2, y0 + 16 - title_extent.y / 2),
                 col(palette.text), title);
        draw->AddLine(vec(x0, y0 + kLegendTitleHeight), vec(x1, y0 + kLegendTitleHeight),
                      col(palette.border), 1.0f);

        // Rows, clipped to the list area for painting and for the pointer.
        const Rect area = intersect_rects(list.area, shown);
        draw->PushClipRect(vec(area.min_x, area.min_y), vec(area.max_x, area.max_y), true);
        std::string cut;
        for (std::size_t j = list.first; j < list.end; ++j) {
            const std::optional<Rect> row = legend_row(list, j);
            if (!row) {
                continue;
            }
            const LegendEntry entry = legend_entry(tab.tree, items[j], total);
            // The row's button covers only its visible part, so a row scrolled out of the list
            // area cannot be hovered or clicked.
            const Rect hit = intersect_rects(*row, area);
            bool hovered = false;
            if (!rect_is_empty(hit)) {
                ImGui::SetCursorScreenPos(vec(hit.min_x, hit.min_y));
                // Row buttons share one label, so the row index keeps their ids apart.
                ImGui::PushID(static_cast<int>(j));
                ImGui::InvisibleButton(
                    "##legend_row", vec(hit.width(), hit.height()),
                    ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
                ImGui::PopID();
                hovered = ImGui::IsItemHovered();
            }
            // The menu opens on right release, anchored at the pointer, and only when the
            // pointer's position is known.
            if (hovered && mouse_known && ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
                menu = MenuTarget{entry.node, mouse};
            }
            const float mid_y = (row->min_y + row->max_y) / 2;
            if (hovered) {
                draw->AddRectFilled(vec(row->min_x, row->min_y), vec(row->max_x, row->max_y),
                                    col(palette.surface_raised), 4.0f);
            }
            // The swatch hue comes from the row's index j among all items and from the list's hue
            // divisor.
            draw->AddCircleFilled(
                vec(x0 + 12, mid_y), 5.0f,
                col(to_color32(legend_swatch_color(j, list.hue_divisor, entry.is_dir))), 16);
            // The percent keeps its place; the name takes the room left of it.
            const std::string percent = percent_text(entry.percent);
            const ImVec2 percent_extent = text_size(fonts, 11.0f, percent);
            // The percent sits 14 px in from the right edge and keeps that place however long the
            // name is.
            const float percent_left = x1 - 14 - percent_extent.x;
            add_clipped_text(
                draw, font_at(fonts, 11.0f), 11.0f, vec(percent_left, mid_y - percent_extent.y / 2),
                col(palette.text_muted), percent, ImVec4(x0, row->min_y, x1, row->max_y));
            // The name may use the space between its left edge at x0 + 24 and a gap before the
            // percent.
            const float name_room = percent_left - kLegendNameGap - (x0 + 24);
            ImFont* name_font = font_at(fonts, 12.0f);
            // The name is cut at its end to fit both the list's character limit and the measured
            // room; cut is the text buffer reused across rows.
            const std::string_view name =
                fit_label(entry.name, list.name_chars, name_room, LabelCut::End,
                          measured_by(name_font, 12.0f), cut)
                    .text;
            const ImVec2 name_extent = text_size(fonts, 12.0f, name);
            add_clipped_text(draw, name_font, 12.0f, vec(x0 + 24, mid_y - name_extent.y / 2),
                             col(palette.text), name,
                             ImVec4(x0 + 24, row->min_y, x0 + 24 + name_room, row->max_y));
            // Only folders open on a double click; the target is checked against the tree again
            // after the window ends.
            if (hovered && entry.is_dir && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
                navigate = entry.node;
            }
            // The tooltip context needs the font set, so no tooltip is shown without fonts.
            if (hovered && fonts != nullptr && begin_tooltip(frame)) {
                legend_row_tooltip(
                    TooltipContext{texts, *fonts, app.icon_textures, frame.pixels_per_point},
                    entry);
                end_tooltip();
            }
        }
        draw->PopClipRect();

        if (const auto indicator =
                legend_scroll_indicator(list, tab.legend_scrolled_at, frame.now)) {
            // Repaints keep coming while the indicator shows, so its alphas change without input.
            frame.repaint.request_now();
            const Rect& t = indicator->track;
            const Rect& b = indicator->thumb;
            draw->AddRectFilled(vec(t.min_x, t.min_y), vec(t.max_x, t.max_y),
                                IM_COL32(128, 128, 128, indicator->track_alpha), 3.0f);
            draw->AddRectFilled(vec(b.min_x, b.min_y), vec(b.max_x, b.max_y),
                                IM_COL32(180, 180, 180, indicator->thumb_alpha), 3.0f);
        }
        draw->PopClipRect();
        ImGui::End();
        ImGui::PopStyleVar(4);
    }

    if (navigate && tab.tree.contains(*navigate) && tab.tree.node(*navigate).is_dir()) {
        tab.open_dir(*navigate, frame.now);
    }
    if (menu && tab.tree.contains(menu->node)) {
        tab.menu_target = menu;
    }

    // Wheel over the list area (as far as it shows inside V).
    if (mouse_known && legend_hovered &&
        rect_contains(intersect_rects(list.area, view), mouse.x, mouse.y)) {
        if (const auto d = legend_wheel_delta(io.MouseWheel * kLegendPixelsPerNotch, 0.0f)) {
            tab.legend_scroll = legend_scrolled(list, *d);
            tab.legend_scrolled_at = frame.now;
            frame.repaint.request_now();
        }
    }

    // Edge cursors come before the title's hand cursors; the resize cursors go through the
    // toolkit, and the hands through the frame's shell cursor.
    if (handles.hovered == LegendEdge::Left || handles.hovered == LegendEdge::Right) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    } else if (handles.hovered == LegendEdge::Bottom) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
    } else if (title_held) {
        frame.cursor = ShellCursor::ClosedHand;
    } else if (title_hovered) {
        frame.cursor = ShellCursor::OpenHand;
    }

    if (title_dragged) {
        // The title's delta moves the stored offset, by way of legend_moved_offset from the view
        // and the size.
        tab.legend_offset = legend_moved_offset(view, size, tab.legend_offset, title_delta);
    }
    if (handles.dragged) {
        const LegendResize resize = legend_resized(size, *handles.dragged, handles.delta);
        // A resize that yields a new size stores it, shifts the offset by offset_dx and saves the
        // config at once, on every frame that changes it.
        if (resize.new_size) {
            app.config.legend_size = *resize.new_size;
            tab.legend_offset.x += resize.offset_dx;
            app.save_config(app.config);
        }
    }
}

}  // namespace moss
