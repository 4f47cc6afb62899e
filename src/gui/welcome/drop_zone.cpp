/*
 * Lays out and paints the welcome page's drop zone. `welcome_drop_zone` reserves a fixed 576 × 292
 * rectangle on a whole-pixel row, fills it, and draws the border in the style `drop_zone_border`
 * picks from the drag and hover state. It then passes a rectangle inset by 16 px to
 * `welcome_drop_zone_inner`, which opens a child area for `welcome_drop_zone_content` (icon, drive
 * cards, hint and button). `paint_zone_border` builds the border from four dashed edges drawn by
 * `paint_dashed_line` and four solid bent corners. A click writes its request into the shared
 * `slot` and takes no action itself.
 */
#include <algorithm>
#include <chrono>
#include <cmath>

#include "gui/mod.h"
#include "gui/panel_paint.h"
#include "gui/welcome/welcome_layout.h"
#include "gui/welcome/welcome_parts.h"
#include "gui/widgets/painting.h"

namespace moss {

namespace {

// Each dashed edge stops this far short of a corner, and a solid corner bridges the gap. The
// background fill uses the same 8 px rounding.
constexpr float kCorner = 8.0f;
// How far the corner's knee sits inside the corner along both axes, which bevels the corner
// instead of squaring it.
constexpr float kCornerCut = 2.4f;

// The zone's border: four dashed edges, each starting its pattern at its left or top end, and
// four solid cut corners through a point 2.4 px inside each corner.
void paint_zone_border(ImDrawList* painter, ImVec2 min, ImVec2 max, const DropZoneBorder& style,
                       Color32 color) {
    const float inset = style.width / 2.0f;
    const float l = min.x + inset;
    const float t = min.y + inset;
    const float r = max.x - inset;
    const float b = max.y - inset;
    auto dashed = [&](ImVec2 from, ImVec2 to) {
        paint_dashed_line(painter, from, to, style.dash, style.gap, style.offset, style.width,
                          color);
    };
    // Top and bottom edges run left to right and the sides run top to bottom. The shared
    // `style.offset` therefore starts every pattern at those ends.
    dashed(ImVec2(l + kCorner, t), ImVec2(r - kCorner, t));
    dashed(ImVec2(l + kCorner, b), ImVec2(r - kCorner, b));
    dashed(ImVec2(l, t + kCorner), ImVec2(l, b - kCorner));
    dashed(ImVec2(r, t + kCorner), ImVec2(r, b - kCorner));
    const ImU32 solid = to_imgui(color);
    auto corner = [&](ImVec2 a, ImVec2 knee, ImVec2 c) {
        painter->AddLine(a, knee, solid, style.width);
        painter->AddLine(knee, c, solid, style.width);
    };
    // Each corner runs from the end of one edge, through the knee, to the start of the next edge.
    // Top-left goes (l, t+8) → (l+2.4, t+2.4) → (l+8, t).
    corner(ImVec2(l, t + kCorner), ImVec2(l + kCornerCut, t + kCornerCut), ImVec2(l + kCorner, t));
    corner(ImVec2(r - kCorner, t), ImVec2(r - kCornerCut, t + kCornerCut), ImVec2(r, t + kCorner));
    corner(ImVec2(l, b - kCorner), ImVec2(l + kCornerCut, b - kCornerCut), ImVec2(l + kCorner, b));
    corner(ImVec2(r - kCorner, b), ImVec2(r - kCornerCut, b - kCornerCut), ImVec2(r, b - kCorner));
}

}  // namespace

// Moves the layout cursor without submitting an item, so this call adds no item spacing of its
// own.
void add_vertical_space(float height) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + height);
}

void add_horizontal_space(float width) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + width);
}

void paint_dashed_line(ImDrawList* painter, ImVec2 from, ImVec2 to, float dash, float gap,
                       float offset, float width, Color32 color) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The result is empty for a segment shorter than 0.1 px or for a non-finite length. Returning
    // early here also keeps the division by `length` below away from zero.
    const std::vector<DashStretch> stretches = dash_stretches(length, dash, gap, offset);
    if (stretches.empty()) {
        return;
    }
    // Unit direction along the segment. The stretch distances are scaled by it into points.
    const float ux = dx / length;
    const float uy = dy / length;
    const ImU32 stroke = to_imgui(color);
    // The toolkit feathers a line over two pixel rows; an axis-aligned dash painted as a plain
    // rectangle stays crisp.
    const bool axis_aligned = dx == 0.0f || dy == 0.0f;
    const float half = width / 2.0f;
    for (const DashStretch& s : stretches) {
        const ImVec2 a(from.x + ux * s.from, from.y + uy * s.from);
        const ImVec2 b(from.x + ux * s.to, from.y + uy * s.to);
        if (axis_aligned) {
            // A vertical dash (dx == 0) is widened by half the stroke on each side in x, and a
            // horizontal one in y. For example, width 2 on a vertical dash at x=5 from y=10 to 16
            // fills (4,10)–(6,16).
            painter->AddRectFilled(ImVec2(std::min(a.x, b.x) - (dx == 0.0f ? half : 0.0f),
                                          std::min(a.y, b.y) - (dy == 0.0f ? half : 0.0f)),
                                   ImVec2(std::max(a.x, b.x) + (dx == 0.0f ? half : 0.0f),
                                          std::max(a.y, b.y) + (dy == 0.0f ? half : 0.0f)),
                                   stroke);
        } else {
            // Diagonal dashes fall back to the toolkit's stroked line.
            painter->AddLine(a, b, stroke, width);
        }
    }
}

void welcome_drop_zone(App& app, Frame& frame, float left_offset,
                       std::optional<WelcomeAction>& slot) {
    // The offset is snapped down to 1/32 px, and a negative offset becomes 0.
    add_horizontal_space(snapped_space(left_offset));
    // A whole-pixel top keeps the 1-px and 2-px border lines on pixel rows instead of smearing
    // them over two; the text above leaves the layout at fractional heights.
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(cursor.x, std::round(cursor.y)));
    // The cursor is read again after rounding, so `min` holds the whole-pixel top.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + kDropZoneWidth, min.y + kDropZoneHeight);
    // Reserves the zone in the layout so the cursor moves below it. All painting then goes
    // directly onto the draw list over this area.
    ImGui::Dummy(ImVec2(kDropZoneWidth, kDropZoneHeight));

    const Palette palette = current_palette(app.installed_palette);
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // A plain rectangle test on the mouse position, inclusive on all four edges, rather than the
    // toolkit's item-hover state.
    const bool pointer_inside =
        pointer.x >= min.x && pointer.x <= max.x && pointer.y >= min.y && pointer.y <= max.y;
    // Seconds since `app.drop_zone_clock`. While files hover, this drives the dash animation
    // through `dash_offset`.
    const float elapsed = std::chrono::duration<float>(frame.now - app.drop_zone_clock).count();
    const DropZoneBorder style = drop_zone_border(frame.files_hovering, pointer_inside, elapsed);

    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(min, max, to_imgui(palette.surface), 8.0f);
    paint_zone_border(painter, min, max, style,
                      style.accent ? palette.accent_bright : palette.border);
    // The moving dashes change every frame even without input, so a repaint is requested right
    // away for as long as files hover.
    if (frame.files_hovering) {
        frame.repaint.request_now();
    }
    // The content area is the zone less 16 px on each side, which gives 544 × 260.
    welcome_drop_zone_inner(app, frame, ImVec2(min.x + 16.0f, min.y + 16.0f),
                            ImVec2(max.x - 16.0f, max.y - 16.0f), slot);
}

void welcome_drop_zone_inner(App& app, Frame& frame, ImVec2 min, ImVec2 max,
                             std::optional<WelcomeAction>& slot) {
    // This is the position after the zone's Dummy. Restoring it once the child closes makes the
    // following layout continue below the zone rather than after the child.
    const ImVec2 after_zone = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(min);
    // The child has no background, scrollbar or wheel scrolling. NavFlattened lets keyboard
    // navigation move through its items as if they belonged to the parent window.
    ImGui::BeginChild("##drop_zone_inner", ImVec2(max.x - min.x, max.y - min.y), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NavFlattened);
    welcome_drop_zone_content(app, frame, slot);
    ImGui::EndChild();
    ImGui::SetCursorScreenPos(after_zone);
}

void welcome_drop_zone_content(App& app, Frame& frame, std::optional<WelcomeAction>& slot) {
    const Palette palette = current_palette(app.installed_palette);
    const Translations& texts = current_translations(app.language);
    const FontSet& fonts = frame_fonts(frame);
    // The child's usable width, used to centre the hint and the button.
    const float inner_width = ImGui::GetContentRegionAvail().x;

    add_vertical_space(20.0f);
    // Without the icon, its 52 px of space is skipped too, so the cards move up.
    if (icon_available(frame, app.icon_textures, Icon::FolderOpen, 48, palette.accent)) {
        const ImVec2 origin = ImGui::GetCursorScreenPos();
        // Horizontally the icon is placed at origin.x + 576/2 − 16 = origin.x + 272, and 24 px
        // below the cursor.
        paint_icon(ImGui::GetWindowDrawList(), app.icon_textures, frame.pixels_per_point,
                   Icon::FolderOpen, 48, palette.accent,
                   ImVec2(origin.x + kDropZoneWidth / 2.0f - 16.0f, origin.y + 24.0f));
        add_vertical_space(52.0f);
    }

    welcome_drive_cards(app, frame, slot);
    add_vertical_space(16.0f);

    const std::string_view hint = texts.text(Slot::drop_folder_hint);
    // Centres the hint: x = (inner_width − hint width) / 2, measured at the same 14 px size it is
    // drawn with.
    ImGui::SetCursorPosX((inner_width - text_width(fonts, 14.0f, hint)) / 2.0f);
    colored_label(fonts, 14.0f, palette.text_muted, hint);
    add_vertical_space(16.0f);

    // The label is copied into a std::string because the toolkit needs a null-terminated string,
    // which a string_view does not promise.
    const std::string label(texts.text(Slot::select_folder));
    ImGui::PushFont(font_at(fonts, 15.0f));
    // Measured with the 15 px font already pushed, so the size matches the drawn label.
    const ImVec2 text = ImGui::CalcTextSize(label.c_str());
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    // The button is at least 160 × 40 and grows to the text plus frame padding. For example, a 120
    // px label with 8 px padding needs 136, so the width stays 160.
    const ImVec2 size(std::max(160.0f, text.x + 2.0f * padding.x),
                      std::max(40.0f, text.y + 2.0f * padding.y));
    // The position is clamped at 0, so a button wider than the area starts at the left edge
    // instead of being cut on the left.
    ImGui::SetCursorPosX(std::max(0.0f, (inner_width - size.x) / 2.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(Color32::hex(0xFFFFFF)));
    // The accent fill holds in every state; the theme's button style gives the rest.
    ImGui::PushStyleColor(ImGuiCol_Button, to_imgui(palette.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imgui(palette.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imgui(palette.accent));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8.0f);
    // A click records an OpenFolder request in `slot` for the caller to act on.
    if (ImGui::Button(label.c_str(), size)) {
        slot = WelcomeAction{WelcomeAction::OpenFolder{}};
    }
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    // The pops must match the pushes above: one style var, four colours and one font.
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    ImGui::PopFont();
}

}  // namespace moss
