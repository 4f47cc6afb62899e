/*
 * Paints treemap cells into ImGui draw lists: each cell as a cushion with an outline, a hover lift
 * and shadow, and labels sized to fit; expanded folders and Other blocks get a header strip over
 * their nested children. paint_treemap_level is the entry for each cell and hands the Other item
 * to paint_other_block. Both recurse through paint_children, one depth per level, and
 * paint_children draws the hovered cell last so its lift and outline lie over its neighbours.
 * Nested layouts come from treemap_layout and layout_treemap in the inner rectangle of the
 * unlifted cell. The Other block reads its totals and files with the area its folder's children
 * were folded for.
 */
#include "gui/treemap/treemap_paint.h"

#include <algorithm>
#include <cfloat>

#include "gui/palette.h"
#include "gui/treemap/cell_geometry.h"
#include "gui/treemap/cell_mesh.h"
#include "gui/treemap/squarify.h"
#include "gui/treemap/tab_treemap.h"
#include "gui/widgets/painting.h"
#include "i18n/translations.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {
namespace {

// Below this side a 2-px corner radius is invisible, but its curve costs most of the vertices
// of a cell; such cells get square corners.
constexpr float kTinySide = 8.0f;
// Least space between an expanded cell's title and its size.
constexpr float kHeaderGap = 6.0f;

bool is_tiny(Rect r) {
    // Either side under 8 px counts as tiny.
    return r.width() < kTinySide || r.height() < kTinySide;
}

std::uint8_t channel(float v) {
    // Clamped then truncated: 300 gives 255, −5 gives 0, 12.7 gives 12.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

Color32 lighten(Color32 c, float amount) {
    auto one = [amount](std::uint8_t v) {
        const float f = v;
        // light lies a quarter of the way to white, and amount blends toward it: channel 100 gives
        // light 138.75, so amount 1 gives 138 and amount 0.5 gives 119.
        const float light = f + (255.0f - f) * 0.25f;
        return channel(f + (light - f) * amount);
    };
    return Color32{one(c.r), one(c.g), one(c.b), 255};
}

Color32 mix(Color32 a, Color32 b, float t) {
    auto one = [t](std::uint8_t x, std::uint8_t y) {
        // A linear blend per channel, t = 0 giving a and t = 1 giving b; alpha is always opaque.
        return channel(static_cast<float>(x) + (static_cast<float>(y) - x) * t);
    };
    return Color32{one(a.r, b.r), one(a.g, b.g), one(a.b, b.b), 255};
}

Color32 depth_color(Color32 c, std::uint64_t depth) {
    // Each level darkens by a further tenth of the base: depth 1 scales by 0.9, depth 3 by 0.7.
    return depth > 0 ? scale_color(c, 1.0f - 0.1f * static_cast<float>(depth)) : c;
}

ImVec2 v2(float x, float y) {
    return ImVec2(x, y);
}

void fill_rect(ImDrawList* list, Rect r, Color32 c, float rounding) {
    add_rounded_fill(*list, v2(r.min_x, r.min_y), v2(r.max_x, r.max_y), to_imgui(c), rounding);
}

void paint_shadow(ImDrawList* list, Rect lifted, float fast) {
    // The negated test also skips a NaN fade.
    if (!(fast > 0.01f)) {
        return;  // the common case: no lift, no shadow
    }
    for (const ShadowLayer& layer : shadow_layers(lifted, fast)) {
        list->AddRectFilled(v2(layer.rect.min_x, layer.rect.min_y),
                            v2(layer.rect.max_x, layer.rect.max_y), IM_COL32(0, 0, 0, layer.alpha),
                            layer.rounding);
    }
}

ImVec4 clip_of(Rect r) {
    return ImVec4(r.min_x, r.min_y, r.max_x, r.max_y);
}

// The header line of an expanded folder or Other block: a title left, a size right. The size
// keeps its place; the title takes the room left of it and is cut to that room, so the two never
// meet however narrow the block is; both stay inside the header strip.
void header_texts(TreemapPainter& p, ImDrawList* list, Rect r, Color32 colour,
                  std::string_view title, std::string_view size) {
    // Blocks 60 px wide or less get no header text; NaN widths too.
    if (!(r.width() > 60.0f)) {
        return;
    }
    ImFont* title_font = font_at(p.fonts, 11.0f);
    ImFont* size_font = font_at(p.fonts, 10.0f);
    // Inset 4 px on both sides and as tall as the header.
    const Rect strip{r.min_x + 4.0f, r.min_y, r.max_x - 4.0f, r.min_y + kHeaderHeight};
    const float w =
        size_font->CalcTextSizeA(10.0f, FLT_MAX, 0.0f, size.data(), size.data() + size.size()).x;
    // The size stays right-aligned and clipped to the strip; the title room is what is left of it
    // after the gap. Example: strip from 0 to 200, size 50 px wide, gives a room of 144.
    const float size_left = std::max(strip.min_x, strip.max_x - w);
    add_clipped_text(list, size_font, 10.0f, v2(strip.max_x - w, r.min_y + 3.0f),
                     to_imgui(label_size_color(colour)), size, clip_of(strip));
    const float room = size_left - kHeaderGap - strip.min_x;
    const std::string_view shown =
        fit_to_width(title, room, measured_by(title_font, 11.0f), p.fit_buffer).text;
    // Clipped at the room's right edge, so the title cannot reach the size even if the fitted text
    // is wider.
    add_clipped_text(list, title_font, 11.0f, v2(strip.min_x, r.min_y + 3.0f),
                     to_imgui(label_text_color(colour)), shown,
                     clip_of(Rect{strip.min_x, strip.min_y, strip.min_x + room, strip.max_y}));
}

void paint_children(TreemapPainter& p, const std::vector<TreemapItem>& items, std::uint64_t depth,
                    NodeIndex parent, Rect bounds) {
    const std::optional<NodeIndex> hovered =
        p.tab.treemap_hover ? std::optional<NodeIndex>(p.tab.treemap_hover->node) : std::nullopt;
    const TreemapItem* last = nullptr;
    for (const TreemapItem& item : items) {
        // The hovered cell is held back and painted after all the others.
        if (hovered && item.id == *hovered) {
            last = &item;
            continue;
        }
        paint_treemap_level(p, item.id, item.rect, depth, parent, bounds);
    }
    if (last != nullptr) {
        paint_treemap_level(p, last->id, last->rect, depth, parent, bounds);
    }
}

void plain_labels(TreemapPainter& p, ImDrawList* list, Rect cell, Color32 colour, NodeRef node,
                  SizeMode size_mode) {
    const float w = cell.width();
    const float h = cell.height();
    // Cells up to 20 px wide or 15 px tall get no text.
    if (!(w > 20.0f && h > 15.0f)) {
        return;  // too small for any text
    }
    ImFont* name_font = font_at(p.fonts, 12.0f);
    const std::string_view name = without_controls(node.name(), p.line_buffer);
    const CellLabel label = plan_cell_label(w, h, name, node.is_dir(), node_value(node, size_mode),
                                            measured_by(name_font, 12.0f));
    const float cx = (cell.min_x + cell.max_x) / 2.0f;
    const float cy = (cell.min_y + cell.max_y) / 2.0f;
    const Color32 t = label_text_color(colour);
    const ImVec4 clip = clip_of(cell);
    switch (label.kind) {
        case CellLabel::Kind::None:
            return;
        case CellLabel::Kind::SizeOnly:
        case CellLabel::Kind::CompactOnly:
            text_centred(list, font_at(p.fonts, label.font), label.font, cx, cy, t, label.size,
                         &clip);
            return;
        case CellLabel::Kind::NameAndSize: {
            // Centres a block of label.font + 18 px: with cy 100 and a 14 px font, the name starts
            // at 84 and the size at 100.
            const float top = cy - (label.font + 18.0f) / 2.0f;
            add_clipped_text(list, name_font, 12.0f, v2(cx - label.name_width / 2.0f, top),
                             to_imgui(t), label.name, clip);
            text_top_centre(list, font_at(p.fonts, label.font), label.font, cx, top + 16.0f,
                            label_size_color(colour), label.size, &clip);
            return;
        }
    }
}

}  // namespace

void paint_cell_cushion(ImDrawList* list, Rect r, Color32 c) {
    // Tiny cells get a square fill, which needs few vertices.
    if (is_tiny(r)) {
        add_square_fill(*list, v2(r.min_x, r.min_y), v2(r.max_x, r.max_y), to_imgui(c));
        return;
    }
    paint_cushion_rect(list, v2(r.min_x, r.min_y), v2(r.max_x, r.max_y), c);
}

float color_luminance(Color32 c) {
    // Standard luma weights: pure red gives 0.299 (white text), yellow gives about 0.886 (black
    // text).
    return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f;
}

Color32 label_text_color(Color32 cell) {
    return color_luminance(cell) > 0.45f ? Color32::hex(0x000000) : Color32::hex(0xFFFFFF);
}

Color32 label_size_color(Color32 cell) {
    return color_luminance(cell) > 0.45f ? Color32::hex(0x323237) : Color32::hex(0xC8C8D2);
}

void stroke_rect(ImDrawList* list, Rect r, Color32 color, float width, bool inside,
                 float rounding) {
    float stroke = width;
    ImU32 col = to_imgui(color);
    // A line thinner than a pixel is drawn 1 px wide with alpha scaled to match: width 0.5 gives
    // alpha 127.
    if (width < 1.0f) {
        stroke = 1.0f;
        col = to_imgui_with_alpha(color, channel(255.0f * width));
    }
    // Half the stroke inward keeps the line within r; outward keeps it just outside.
    const float d = inside ? stroke / 2.0f : -stroke / 2.0f;
    const ImVec2 min = v2(r.min_x + d, r.min_y + d);
    const ImVec2 max = v2(r.max_x - d, r.max_y - d);
    // Tiny cells and zero rounding get a square outline, matching their square fill.
    if (is_tiny(r) || rounding == 0.0f) {
        add_square_outline(*list, min, max, col, stroke);
    } else {
        list->AddRect(min, max, col, rounding, 0, stroke);
    }
}

void text_top_centre(ImDrawList* list, ImFont* font, float size, float cx, float top, Color32 color,
                     std::string_view text, const ImVec4* clip) {
    const ImVec2 extent =
        font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    list->AddText(font, size, v2(cx - extent.x / 2.0f, top), to_imgui(color), text.data(),
                  text.data() + text.size(), 0.0f, clip);
}

void text_centred(ImDrawList* list, ImFont* font, float size, float cx, float cy, Color32 color,
                  std::string_view text, const ImVec4* clip) {
    const ImVec2 extent =
        font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    list->AddText(font, size, v2(cx - extent.x / 2.0f, cy - extent.y / 2.0f), to_imgui(color),
                  text.data(), text.data() + text.size(), 0.0f, clip);
}

void paint_treemap_level(TreemapPainter& p, NodeIndex id, Rect rect, std::uint64_t depth,
                         NodeIndex parent, Rect bounds) {
    if (id == OTHER_ITEM_ID) {
        paint_other_block(p, rect, depth, parent, bounds);
        return;
    }
    const TabState& tab = p.tab;
    // A stale id or a non-finite rectangle draws nothing.
    if (!tab.tree.contains(id) || !rect_is_finite(rect)) {
        return;
    }
    const NodeRef node = tab.tree[id];
    const std::string_view name = node.name();
    // An empty name is read as a node removed since the layout was made, and is skipped.
    if (name.empty()) {
        return;  // removed since the layout was made
    }
    ImDrawList* list = p.lists.reserve();
    // With no draw list to hand, the cell is skipped.
    if (list == nullptr) {
        return;
    }
    const bool hovered = tab.treemap_hover && tab.treemap_hover->node == id;
    const bool nested = shows_nested_folder(tab, id, rect);

    const bool is_dir = node.is_dir();
    // The base colour comes from the name's file category, then darkens by depth.
    Color32 colour = depth_color(color_category_color(file_color_category(name, is_dir)), depth);
    const HoverFade fade = tab.hover_fade(id, hovered, p.now);
    if (fade.slow > 0.0f) {
        // The slow fade lightens, capped at full strength.
        colour = lighten(colour, std::min(fade.slow, 1.0f));
    }
    if (tab.treemap_hover && !hovered) {
        // While any cell is hovered, every other cell dims to 70 %.
        colour = scale_color(colour, 0.7f);
    }
    const DepthOutline outline = depth_outline(depth);
    const Color32 outline_colour = Color32::hex(outline.rgb);
    // The lift follows the fast fade within bounds; labels and markers below stay on the unlifted
    // rect.
    const Rect r = lifted_rect(rect, fade.fast, bounds);
    paint_shadow(list, r, fade.fast);

    if (!nested) {
        paint_cell_cushion(list, r, colour);
        // A plain cell's outline is at least 1 px and lies inside it.
        stroke_rect(list, r, outline_colour, std::max(outline.width, 1.0f), true);
        if (hovered) {
            stroke_rect(list, r, kHoverOutline, 2.0f, false);
        }
        plain_labels(p, list, rect, colour, node, tab.size_mode);
        const NodeState::Kind state = node.state();
        // The pending marker shows only on folders; the error marker on any node.
        if (is_dir && state == NodeState::Kind::Pending) {
            list->AddCircleFilled(v2(rect.max_x - 12.0f, rect.max_y - 12.0f), 4.0f,
                                  to_imgui(kPendingMarker));
        } else if (state == NodeState::Kind::Error) {
            list->AddCircleFilled(v2(rect.max_x - 12.0f, rect.max_y - 12.0f), 6.0f,
                                  to_imgui(kErrorMarker));
        }
        return;
    }

    // An expanded folder: body at 70 %, outline outside, and the full colour only on the header
    // strip.
    fill_rect(list, r, scale_color(colour, 0.7f), 2.0f);
    stroke_rect(list, r, outline_colour, outline.width, false);
    paint_cell_cushion(list, Rect{r.min_x, r.min_y, r.max_x, r.min_y + kHeaderHeight}, colour);
    if (hovered) {
        stroke_rect(list, r, kHoverOutline, 2.0f, false);
    }
    // About 8 px per character: a 200 px wide folder allows 25 before the ellipsis.
    const std::size_t budget = static_cast<std::size_t>(std::max(0.0f, r.width() / 8.0f));
    const std::string_view title =
        truncate_with_ellipsis(without_controls(name, p.line_buffer), budget, p.cut_buffer);
    header_texts(p, list, r, colour, title, format_size(node_value(node, tab.size_mode)));
    if (node.state() == NodeState::Kind::Pending) {
        list->AddCircleFilled(v2(r.max_x - 8.0f, r.min_y + 11.0f), 3.0f, to_imgui(kPendingMarker));
    }
    // Taken from the unlifted rect, the same inner rectangle the hit tests use, so children keep
    // their place while the folder is lifted.
    const Rect inner = inner_rect(rect);
    if (inner_usable(inner)) {
        // This folder becomes the parent, and inner the bounds, for the next level.
        paint_children(p, treemap_layout(tab, id, inner), depth + 1, id, inner);
    }
}

void paint_other_block(TreemapPainter& p, Rect rect, std::uint64_t depth, NodeIndex parent,
                       Rect bounds) {
    const TabState& tab = p.tab;
    if (!rect_is_finite(rect)) {
        return;
    }
    // The block was folded for the rectangle its folder's children were laid out in.
    const float area = clamped_area(bounds);
    // The totals come from the folder's cached items for that area; without an Other summary
    // nothing is drawn.
    const std::optional<OtherSummary> totals = treemap_child_items(tab, parent, area).other;
    if (!totals) {
        return;
    }
    ImDrawList* list = p.lists.reserve();
    if (list == nullptr) {
        return;
    }
    const bool expanded = shows_expanded_other(tab, parent, rect);
    const Color32 a = depth_color(kOtherDark, depth);
    const Color32 b = depth_color(kOtherLight, depth);
    const DepthOutline outline = depth_outline(depth);
    const Color32 outline_colour = Color32::hex(outline.rgb);
    const bool hovered = tab.treemap_hover && tab.treemap_hover->node == OTHER_ITEM_ID;
    const HoverFade fade = tab.hover_fade(OTHER_ITEM_ID, hovered, p.now);
    // Hover blends the dark shade toward the light one rather than lightening the colour.
    Color32 colour = mix(a, b, std::clamp(fade.slow, 0.0f, 1.0f));
    if (tab.treemap_hover && !hovered) {
        colour = scale_color(colour, 0.7f);
    }
    const Rect r = lifted_rect(rect, fade.fast, bounds);
    paint_shadow(list, r, fade.fast);
    const std::string count = std::to_string(totals->count);

    if (expanded) {
        fill_rect(list, r, scale_color(colour, 0.7f), 2.0f);
        stroke_rect(list, r, outline_colour, outline.width, false);
        paint_cell_cushion(list, Rect{r.min_x, r.min_y, r.max_x, r.min_y + kHeaderHeight}, colour);
        if (hovered) {
            stroke_rect(list, r, kHoverOutline, 2.0f, false);
        }
        // The header shows the file count and the total size of the block.
        header_texts(p, list, r, colour, fill_placeholder("Прочее ({} файлов)", count),
                     format_size(totals->size));
        const Rect inner = inner_rect(rect);
        if (inner_usable(inner)) {
            // The same area as the totals, so the files laid out are the ones that were folded.
            const OtherBlockFiles& files = other_block_files(tab, parent, area);
            paint_children(p, layout_treemap(files, inner, tab.min_cell_side), depth + 1, parent,
                           inner);
        }
        return;
    }

    paint_cell_cushion(list, r, colour);
    stroke_rect(list, r, outline_colour, std::max(outline.width, 1.0f), true);
    if (hovered) {
        stroke_rect(list, r, kHoverOutline, 2.0f, false);
    }
    const float w = rect.width();
    const float h = rect.height();
    const float cx = (rect.min_x + rect.max_x) / 2.0f;
    const float cy = (rect.min_y + rect.max_y) / 2.0f;
    const float f = label_font_size(w, h);
    const std::string size =
        w > 80.0f ? format_size(totals->size) : format_count_short(totals->size);
    const Color32 t = label_text_color(colour);
    const Color32 u = label_size_color(colour);
    const ImVec4 clip = clip_of(rect);
    // Three lines fit above 50×20: title, count and size, centred as a block of f + 31 px.
    if (w > 50.0f && h > 20.0f) {
        const float top = cy - (f + 31.0f) / 2.0f;
        text_top_centre(list, font_at(p.fonts, 11.0f), 11.0f, cx, top, t, "Прочее", &clip);
        text_top_centre(list, font_at(p.fonts, 10.0f), 10.0f, cx, top + 15.0f, u,
                        fill_placeholder("{} файлов", count), &clip);
        text_top_centre(list, font_at(p.fonts, f), f, cx, top + 29.0f, u, size, &clip);
    } else if (w > 20.0f && h > 15.0f) {
        text_centred(list, font_at(p.fonts, f), f, cx, cy, u, size, &clip);
    }
    // The hint sits in the bottom-right corner of blocks over 30×30.
    if (w > 30.0f && h > 30.0f) {
        text_centred(list, font_at(p.fonts, 10.0f), 10.0f, rect.max_x - 8.0f, rect.max_y - 8.0f,
                     kOtherHint, "+");
    }
}

}  // namespace moss
