/*
 * Paints a scanning tab's treemap each frame. It lays the cells out again when the view moved or a
 * pending relayout has waited 500 ms, then draws every cell at its animated place and the progress
 * overlay on top. In the 500 ms after a relayout starts, cells move from their rectangles in
 * previous_rects to their new ones along an ease-out curve, and cells without an old rectangle
 * grow from their centre. Drawing goes through a DrawListChain, so the cells can exceed one draw
 * list, and a repaint every 100 ms keeps the glide, dots and clock moving.
 */
#include "gui/treemap/scanning_view.h"

#include <imgui.h>

#include <cmath>

#include "gui/palette.h"
#include "gui/treemap/cell_geometry.h"
#include "gui/treemap/child_items.h"
#include "gui/treemap/draw_list_chain.h"
#include "gui/treemap/scan_overlay_text.h"
#include "gui/treemap/squarify.h"
#include "gui/treemap/tab_treemap.h"
#include "gui/treemap/treemap_paint.h"
#include "gui/widgets/painting.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {
namespace {

using std::chrono::milliseconds;

constexpr Color32 kOtherCell = Color32::hex(0x84CC16);
constexpr Color32 kCellOutline = Color32::hex(0x0F172A);
constexpr Color32 kOverlayBase = Color32::hex(0x0F172A);

// Returns zero when the clock has not moved past `since`, so the glide never runs backwards.
float elapsed_ms(Instant since, Instant now) {
    if (now <= since) {
        return 0.0f;
    }
    return std::chrono::duration<float, std::milli>(now - since).count();
}

// Any edge shifting by more than one pixel counts; smaller jitter of the view keeps the layout.
bool edges_moved(Rect a, Rect b) {
    return std::abs(a.min_x - b.min_x) > 1.0f || std::abs(a.min_y - b.min_y) > 1.0f ||
           std::abs(a.max_x - b.max_x) > 1.0f || std::abs(a.max_y - b.max_y) > 1.0f;
}

Color32 white(std::uint8_t alpha) {
    return Color32::from_rgba_unmultiplied(255, 255, 255, alpha);
}

// The Other item gets the fixed Other colour and no label, and ids no longer in the tree are
// skipped entirely. `buffer` is scratch space shared by every cell of the frame.
void paint_cell(ImDrawList* list, const TabState& tab, const FontSet* fonts, NodeIndex id, Rect r,
                std::string& buffer) {
    Color32 colour = kOtherCell;
    std::optional<NodeRef> node;
    if (id != OTHER_ITEM_ID) {
        if (!tab.tree.contains(id)) {
            return;
        }
        node = tab.tree[id];
        colour = color_category_color(file_color_category(node->name(), node->is_dir()));
    }
    paint_cell_cushion(list, r, colour);
    stroke_rect(list, r, kCellOutline, 1.0f, true);
    if (!node) {
        return;
    }
    const float w = r.width();
    const float h = r.height();
    // Labels need at least 40 by 20 px. The name is cut to about one character per 8 px, so 100 px
    // allows 12 characters.
    if (w >= 40.0f && h >= 20.0f) {
        ImFont* font = font_at(fonts, 12.0f);
        const ImVec4 clip(r.min_x, r.min_y, r.max_x, r.max_y);
        std::string line_buffer;
        const std::string_view name =
            fit_label(without_controls(node->name(), line_buffer),
                      static_cast<std::size_t>(std::floor(w / 8.0f)), cell_label_room(w),
                      LabelCut::End, measured_by(font, 12.0f), buffer)
                .text;
        add_clipped_text(list, font, 12.0f, ImVec2(r.min_x + 4.0f, r.min_y + 3.0f),
                         to_imgui(label_text_color(colour)), name, clip);
        // A second line shows the folder's size under the name, only for folders taller than 35 px
        // and wider than 60 px.
        if (h > 35.0f && w > 60.0f && node->is_dir()) {
            const std::string size = format_size(node_value(*node, tab.size_mode));
            add_clipped_text(list, font_at(fonts, 10.0f), 10.0f,
                             ImVec2(r.min_x + 4.0f, r.min_y + 17.0f),
                             to_imgui(label_size_color(colour)), size, clip);
        }
    }
}

void paint_overlay(ImDrawList* list, const TabState& tab, const Translations& texts,
                   const FontSet* fonts, Rect r, Instant now) {
    // The backdrop is a vertical gradient drawn as one quad with the font atlas's white pixel,
    // running from alpha 191 at the top to 12 at the bottom.
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const ImU32 top = to_imgui_with_alpha(kOverlayBase, 191);
    const ImU32 bottom = to_imgui_with_alpha(kOverlayBase, 12);
    list->PrimReserve(6, 4);
    // Indices count from the list's current vertex index, taken before the four vertices are
    // written.
    const auto first = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
    list->PrimWriteVtx(ImVec2(r.min_x, r.min_y), uv, top);
    list->PrimWriteVtx(ImVec2(r.max_x, r.min_y), uv, top);
    list->PrimWriteVtx(ImVec2(r.max_x, r.max_y), uv, bottom);
    list->PrimWriteVtx(ImVec2(r.min_x, r.max_y), uv, bottom);
    for (const ImDrawIdx i : {0, 1, 2, 0, 2, 3}) {
        list->PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
    }

    const float cx = (r.min_x + r.max_x) / 2.0f;
    // Lines stack from 15% down the area, at offsets of 0, 22, 50, 75 and 100 px.
    const float y = r.min_y + 0.15f * (r.max_y - r.min_y);
    auto line = [&](float size, std::uint8_t alpha, float dy, std::string_view text) {
        text_centred(list, font_at(fonts, size), size, cx, y + dy, white(alpha), text);
    };
    line(24.0f, 255, 0.0f, texts.text(Slot::status_scanning));
    line(18.0f, 217, 22.0f, scanning_dots(ImGui::GetTime()));
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    // Before the root exists, both counts stay zero.
    if (tab.tree.contains(tab.tree.root)) {
        files = tab.tree[tab.tree.root].file_count();
        folders = tab.tree[tab.tree.root].dir_count();
    }
    std::string counts = format_count_grouped(files);
    counts += ' ';
    counts += count_word_from_label(texts.text(Slot::files_label));
    counts += "  ";
    counts += format_count_grouped(folders);
    counts += ' ';
    counts += count_word_from_label(texts.text(Slot::folders_label));
    line(16.0f, 204, 50.0f, counts);
    if (tab.root_path) {
        line(12.0f, 153, 75.0f,
             shorten_scan_path(without_controls(lossy_utf8(tab.root_path->native()))));
    }
    if (tab.scan_started) {
        line(14.0f, 128, 100.0f,
             scan_elapsed_text(now > *tab.scan_started ? now - *tab.scan_started
                                                       : Clock::duration::zero()));
    }
}

}  // namespace

bool scanning_relayout_needed(const TabState& tab, Rect rect, Instant now) {
    // With no previous layout, or with a view that moved, the layout is redone at once without
    // waiting.
    if (!tab.laid_out_rect || edges_moved(*tab.laid_out_rect, rect)) {
        return true;
    }
    return tab.relayout_due && now >= tab.layout_clock + milliseconds(500);
}

Rect scanning_cell_rect(const TabState& tab, const TreemapItem& item, Instant now) {
    if (!tab.relayout_started) {
        return item.rect;
    }
    // Ease-out cubic over 500 ms. At 250 ms, t is 0.5 and e is 0.875, so a cell moving from x 0 to
    // x 100 is drawn at 87.5.
    const float t = std::min(elapsed_ms(*tab.relayout_started, now) / 500.0f, 1.0f);
    const float e = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    // The test is negated so that a NaN e also draws the cell at its final place.
    if (!(e < 1.0f)) {
        return item.rect;
    }
    const Rect to = item.rect;
    Rect from;
    if (const auto it = tab.previous_rects.find(item.id); it != tab.previous_rects.end()) {
        from = it->second;
    } else {
        const float cx = (to.min_x + to.max_x) / 2.0f;
        const float cy = (to.min_y + to.max_y) / 2.0f;
        from = Rect{cx, cy, cx, cy};
    }
    return Rect{from.min_x + (to.min_x - from.min_x) * e, from.min_y + (to.min_y - from.min_y) * e,
                from.max_x + (to.max_x - from.max_x) * e, from.max_y + (to.max_y - from.max_y) * e};
}

void treemap_scanning_view(TabState& tab, const Translations& texts, Rect area, Frame& frame) {
    ImGui::SetCursorScreenPos(ImVec2(area.min_x, area.min_y));
    // Claims the area as an item of the window, so the window's layout advances past the treemap.
    ImGui::Dummy(ImVec2(area.width(), area.height()));
    if (scanning_relayout_needed(tab, area, frame.now)) {
        relayout_treemap(tab, area, frame.now);
    }
    {
        // Scoped so the chain pops its clip rectangle and ends any child window before the repaint
        // request.
        DrawListChain lists(ImGui::GetWindowDrawList(), area, area, true);
        // A small cell draws a fill (4 vertices, 6 indices) and an outline (8, 24).
        lists.expect(tab.treemap_items.size() * 12, tab.treemap_items.size() * 30);
        std::string buffer;
        for (const TreemapItem& item : tab.treemap_items) {
            const Rect r = scanning_cell_rect(tab, item, frame.now);
            // Cells under a pixel in either direction and non-finite ones are not painted. The
            // comparisons are negated so NaN sizes fail too.
            if (!(r.width() >= 1.0f) || !(r.height() >= 1.0f) || !rect_is_finite(r)) {
                continue;
            }
            // Asked once per cell, so the chain can move to a new list before this cell's vertices
            // could wrap the index.
            if (ImDrawList* list = lists.reserve()) {
                paint_cell(list, tab, frame.fonts, item.id, r, buffer);
            }
        }
        // The overlay is painted after the cells so it covers them.
        if (ImDrawList* list = lists.reserve()) {
            paint_overlay(list, tab, texts, frame.fonts, area, frame.now);
        }
    }
    // Keeps frames coming during the scan, so the glide, dots and clock advance without any input.
    frame.repaint.request_after(milliseconds(100));
}

}  // namespace moss
