/*
 * Draws a file or folder's context menu as a free, auto-sizing window in the popup layer at the
 * secondary click, and turns a row click or a click outside into an action and a close.
 * show_node_context_menu reads the active tab's menu_target, builds the translated labels and
 * palette colours, and places the window using the size measured in the previous frame.
 * context_menu_rows reports back through `chosen` and `close`. A chosen action runs on the target
 * node before menu_target is cleared, so the menu stays from frame to frame until one of those
 * clicks.
 */
#include "gui/context_menu.h"

#include <iterator>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "gui/item_click.h"
#include "gui/layers.h"
#include "gui/menu_placement.h"
#include "gui/mod.h"
#include "gui/views.h"
#include "gui/widgets/painting.h"
#include "gui/window_area.h"

namespace moss {
namespace {

// menu_position uses this name to find the window of earlier frames and read its size.
constexpr const char* kMenuWindow = "##node_context_menu";
// The hovered row's icon and label switch to this colour; the other rows keep their resting
// colour.
constexpr Color32 kHoveredContent = Color32::hex(0x06B6D4);
constexpr float kLabelSize = 13.0f;
constexpr std::uint32_t kIconSize = 16;

// Loops while any "{}" is left, so every placeholder in the text receives the same value.
std::string fill_every_placeholder(std::string_view text, std::string_view value) {
    std::string filled(text);
    while (filled.find("{}") != std::string::npos) {
        filled = fill_placeholder(filled, value);
    }
    return filled;
}

bool menu_row(Frame& frame, IconCache& icons, Icon icon, std::string_view label, Color32 resting,
              const MenuColors& colors, const char* id, float width) {
    // The invisible button gives the row its size, hover and click, and everything visible is
    // painted over its rectangle afterwards.
    ImGui::InvisibleButton(id, ImVec2(width, kMenuRowHeight));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float yc = (min.y + max.y) / 2;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    Color32 content = resting;
    if (ImGui::IsItemHovered()) {
        painter->AddRectFilled(min, max, to_imgui(colors.hovered_fill), 4.0f);
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        content = kHoveredContent;
    }
    paint_icon(painter, icons, frame.pixels_per_point, icon, kIconSize, content,
               ImVec2(min.x + 16, yc));
    paint_text_left_middle(painter, frame_fonts(frame), kLabelSize,
                           ImVec2(min.x + kMenuLabelLeft, yc), content, label);
    return item_clicked();
}

bool inside(ImVec2 min, ImVec2 max, ImVec2 point) {
    // The bounds are inclusive, so a click on the menu's edge counts as inside and does not close
    // it.
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

// The menu's corner for this frame. Its size is the one it will take this frame, measured from
// its rows of the last frame it was shown; a menu never shown before is hidden in its first frame
// anyway, while it measures itself.
ImVec2 menu_position(Vec2 click) {
    Vec2 size;
    // Before the first frame the window does not exist, so `size` keeps Vec2's default.
    if (ImGuiWindow* menu = ImGui::FindWindowByName(kMenuWindow)) {
        // This is the size auto-resize will pick from the content measured in the last frame.
        const ImVec2 next = ImGui::CalcWindowNextAutoFitSize(menu);
        size = Vec2{next.x, next.y};
    }
    const Vec2 corner = menu_corner(click, size, window_area());
    return ImVec2(corner.x, corner.y);
}

}  // namespace

void context_menu_rows(Frame& frame, const MenuColors& colors, IconCache& icons,
                       const Translations& texts, std::optional<NodeAction>& chosen, bool& close,
                       std::string_view reveal_label) {
    // A zero-height spacer holds the content to at least 180 − 2 × 4 = 172 px, the same as
    // kMenuRowWidth.
    ImGui::Dummy(ImVec2(kMenuMinWidth - 2 * kMenuMargin, 0.0f));
    // Rows sit 2 px apart, and the separator's height below is worked out with this spacing.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2.0f));
    struct Row {
        Icon icon;
        std::string_view label;
        NodeAction action;
        const char* id;
    };
    const Row rows[] = {
        {Icon::Copy, texts.text(Slot::copy_path), NodeAction::Copy, "##copy"},
        {Icon::ExternalLink, reveal_label, NodeAction::Reveal, "##reveal"},
        {Icon::Edit, texts.text(Slot::rename_action), NodeAction::Rename, "##rename"},
        {Icon::Trash, texts.text(Slot::delete_action), NodeAction::Delete, "##delete"},
    };
    // Every row as wide as the widest label needs: a longer translation widens the menu instead of
    // running past its edge.
    float label_widths[std::size(rows)];
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        label_widths[i] = text_width(frame_fonts(frame), kLabelSize, rows[i].label);
    }
    // Merges the least row width with the measured label widths, so every row gets the same width.
    const float row_width = menu_row_width(kMenuRowWidth, label_widths);
    for (const Row& row : rows) {
        // The separator goes just before the rename row, splitting copy and reveal from rename and
        // delete.
        if (row.action == NodeAction::Rename) {
            // 4 px, a line in the middle of 6 px, 4 px.
            ImGui::Dummy(ImVec2(row_width, 4.0f + 6.0f + 4.0f - 2 * 2.0f));
            const ImVec2 min = ImGui::GetItemRectMin();
            // The line runs through the spacer's vertical middle, across the full row width.
            const float y = (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2;
            ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, y), ImVec2(min.x + row_width, y),
                                                to_imgui(colors.separator), 1.0f);
        }
        // Only the delete row rests in the danger colour.
        const Color32 resting = row.action == NodeAction::Delete ? colors.danger_row : colors.row;
        if (menu_row(frame, icons, row.icon, row.label, resting, colors, row.id, row_width)) {
            chosen = row.action;
            close = true;
        }
    }
    ImGui::PopStyleVar();
}

bool show_node_context_menu(App& app, Rect area, Frame& frame) {
    (void)area;
    TabState& tab = app.active();
    // Returns false only when no menu is open, and true on every frame it is drawn.
    if (!tab.menu_target) {
        return false;
    }
    // Copied, because menu_target is reset below while the target's node is still needed.
    const MenuTarget target = *tab.menu_target;
    bool close = false;
    std::optional<NodeAction> chosen;
    const Translations& texts = current_translations(app.language);
    const std::string reveal_label = fill_every_placeholder(
        texts.text(Slot::reveal_in), texts.text(Slot::file_manager_explorer));
    const Palette palette = current_palette(app.installed_palette);
    const MenuColors colors{palette.text, palette.danger, palette.surface_raised, palette.border};

    // The position is set before Begin, from the click and the size of the previous frame.
    ImGui::SetNextWindowPos(menu_position(target.position));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kMenuMargin, kMenuMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(palette.surface));
    ImGui::PushStyleColor(ImGuiCol_Border, to_imgui(palette.border));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, IM_COL32(0, 0, 0, 0));
    ImGui::Begin(kMenuWindow, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing);
    place_in_layer(frame, Layer::Popups);
    context_menu_rows(frame, colors, app.icon_textures, texts, chosen, close, reveal_label);
    // Read before End, while this is still the current window, for the outside-click test below.
    const ImVec2 menu_min = ImGui::GetWindowPos();
    const ImVec2 menu_max(menu_min.x + ImGui::GetWindowSize().x,
                          menu_min.y + ImGui::GetWindowSize().y);
    ImGui::End();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);

    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // A finished left click at a valid pointer position outside the menu closes it without an
    // action. A click inside that misses every row leaves it open.
    if (click_completed(ImGuiMouseButton_Left) && ImGui::IsMousePosValid(&pointer) &&
        !inside(menu_min, menu_max, pointer)) {
        close = true;
    }
    if (chosen) {
        // Runs on the copied target before the reset below clears menu_target.
        carry_out_node_action(tab, target.node, *chosen, app.toasts, app.desktop);
    }
    if (close) {
        tab.menu_target.reset();
    }
    return true;
}

}  // namespace moss
