/*
 * Lays out and paints the list view's rows and their tooltip with ImGui. For each index in the
 * range, show_list_rows places an invisible button as the hit area and reads its clicks unless a
 * menu is open. It paints the card only when the button is visible and shows the tooltip once the
 * hover fade is complete. It returns one ListRowResult per row, in order. paint_card draws through
 * the window's draw list at fixed offsets from the row's corner, so the cursor is set back and a
 * Dummy of the row pitch moves the layout on.
 */
#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>

#include "gui/emoji_text.h"
#include "gui/item_click.h"
#include "gui/list_view/list_view.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/tooltip.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {
namespace {

constexpr float kCardHeight = 74.0f;
constexpr float kCardRounding = 6.0f;
constexpr Color32 kDiskSizeColor = Color32::hex(0x22D3EE);
// Least space between the name or path and the percent and size column.
constexpr float kColumnGap = 8.0f;

void paint_text_right_middle(ImDrawList* painter, const FontSet& fonts, float size,
                             ImVec2 right_mid, Color32 color, std::string_view text) {
    // Measured first, so the text's right end lands on right_mid.x.
    const float width = text_width(fonts, size, text);
    paint_text_left_middle(painter, fonts, size, ImVec2(right_mid.x - width, right_mid.y), color,
                           text);
}

// One line cut to `max_chars` characters and then to the clip's width, its left end at x and its
// middle at y, clipped.
void paint_fitted_text(ImDrawList* painter, const FontSet& fonts, float size, ImVec2 left_mid,
                       Color32 color, std::string_view text, std::size_t max_chars,
                       const ImVec4& clip, std::string& buffer) {
    const ImFont* font = font_at(fonts, size);
    // The width allowed is the clip's width, clip.z − clip.x; max_chars is applied as the
    // character cut.
    const std::string_view shown =
        fit_label(text, max_chars, clip.z - clip.x, LabelCut::End, measured_by(font, size), buffer)
            .text;
    // One line is `size` high.
    add_clipped_text(painter, font, size, ImVec2(left_mid.x, left_mid.y - size / 2),
                     to_imgui(color), shown, clip);
}

void paint_card(Frame& frame, const ListRowsInput& input, const ListItem& item, Color32 color,
                ImVec2 at, float right, bool hovered) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const FontSet& fonts = frame_fonts(frame);
    const Palette& palette = input.palette;
    // The card is inset 8 from both sides of the row and is 74 high within the row's 86.
    const ImVec2 card_min(at.x + 8, at.y);
    const ImVec2 card_max(right - 8, at.y + kCardHeight);
    painter->AddRectFilled(card_min, card_max, to_imgui(palette.surface), kCardRounding);
    painter->AddRect(card_min, card_max, to_imgui(palette.border), kCardRounding, 0, 1.0f);
    paint_icon(painter, *input.icons, frame.pixels_per_point,
               item.is_dir ? Icon::Folder : Icon::File, 22, color, ImVec2(at.x + 31, at.y + 37));

    const float tx = at.x + 52;
    // At least 100: when right − 8 − tx − 80 is 40, the width is still 100, which gives 15 name
    // and 20 path characters.
    const float name_width = std::max(100.0f, (right - 8) - tx - 80);
    const float share = list_share(item.value, input.total);
    const std::string percent = share_percent_text(share);
    const std::string size = format_size(item.value);
    // The name and the path take the room left of the percent and size column, cut to it.
    const float column = std::max(text_width(fonts, 12, percent), text_width(fonts, 14, size));
    // Runs from tx to right − 16, less the column and the gap; a negative room clamps to 0 in the
    // clip, so no name or path shows.
    const float room = right - 16 - column - kColumnGap - tx;
    const ImVec4 clip(tx, at.y, tx + std::max(room, 0.0f), at.y + kCardHeight);
    std::string line_buffer;
    std::string buffer;
    paint_fitted_text(painter, fonts, 14, ImVec2(tx, at.y + 18), palette.text,
                      without_controls(item.name, line_buffer), list_name_chars(name_width), clip,
                      buffer);
    painter->AddRectFilled(ImVec2(tx, at.y + 36), ImVec2(tx + share_bar_width(share), at.y + 41),
                           to_imgui(color), 2.0f);
    paint_fitted_text(painter, fonts, 10, ImVec2(tx, at.y + 54), palette.text_muted,
                      without_controls(item.path, line_buffer), list_path_chars(name_width), clip,
                      buffer);
    paint_text_right_middle(painter, fonts, 12, ImVec2(right - 16, at.y + 27), palette.text_muted,
                            percent);
    paint_text_right_middle(painter, fonts, 14, ImVec2(right - 16, at.y + 43), palette.text, size);
    // Drawn only once the fade has begun; the outline's alpha follows the fade.
    if (input.fade > 0.0f && hovered) {
        // Outside the card's 1-px outline.
        painter->AddRect(ImVec2(card_min.x - 0.5f, card_min.y - 0.5f),
                         ImVec2(card_max.x + 0.5f, card_max.y + 0.5f),
                         to_imgui_with_alpha(palette.accent, alpha_of(input.fade)), kCardRounding,
                         0, 2.0f);
    }
}

void plain_line(const std::string& text) {
    ImGui::TextUnformatted(text.c_str());
}

}  // namespace

std::vector<ListRowResult> show_list_rows(Frame& frame, RowRange range,
                                          const ListRowsInput& input) {
    std::vector<ListRowResult> results;
    // At least the list width less 20, so rows keep their width when the content region reports
    // less.
    const float width = std::max(ImGui::GetContentRegionAvail().x, input.list_width - 20);
    // Also bounded by items.size(), so a range past the list's end adds no rows.
    for (std::size_t k = range.first; k < range.end && k < input.items.size(); ++k) {
        const ListItem& item = input.items[k];
        const Color32 color = list_row_color(item, k);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float right = at.x + width;

        // The row index is pushed as the ID, so each row's ##card button has its own id.
        ImGui::PushID(static_cast<int>(k));
        ImGui::SetCursorScreenPos(ImVec2(at.x + 8, at.y));
        // Both mouse buttons are enabled on the hit area so that right clicks also register on it.
        ImGui::InvisibleButton(
            "##card", ImVec2(std::max(1.0f, width - 16), kCardHeight),
            ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
        ImGui::PopID();
        // The open menu belongs to the row it was opened on: no other row lights up meanwhile.
        const bool hovered = ImGui::IsItemHovered() && !input.menu_open;
        const bool visible = ImGui::IsItemVisible();

        ListRowResult result;
        result.node = item.node;
        // While a menu is open, every row reports no click and no pointer.
        if (!input.menu_open) {
            if (item_clicked(ImGuiMouseButton_Right)) {
                result.secondary_clicked = true;
                const ImVec2 pointer = ImGui::GetIO().MousePos;
                result.pointer = Vec2{pointer.x, pointer.y};
            }
            // Only folders open; a left click on a file leaves open false.
            result.open = item.is_dir && item_clicked(ImGuiMouseButton_Left);
        }
        // Clicks are read even for rows out of view; only the painting is skipped.
        if (visible) {
            paint_card(frame, input, item, color, at, right, hovered);
        }
        // The hand cursor and the tooltip wait until the fade reaches 1, which is 0.45 s after the
        // last scroll.
        if (input.fade >= 1.0f && hovered) {
            if (item.is_dir) {
                ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            }
            list_row_tooltip(frame, *input.icons, *input.texts, item.is_dir,
                             input.palette.text_muted, without_controls(item.name), item.node,
                             *input.tree);
        }
        results.push_back(result);

        // Back to the row's start, then a Dummy of the full 86-high row moves the cursor on by
        // exactly one pitch, whatever the button did.
        ImGui::SetCursorScreenPos(at);
        ImGui::Dummy(ImVec2(width, kListRowHeight));
    }
    return results;
}

void list_row_tooltip(Frame& frame, IconCache& icons, const Translations& texts, bool is_dir,
                      Color32 dim, std::string_view name, NodeIndex node, const Tree& tree) {
    const FontSet& fonts = frame_fonts(frame);
    if (!begin_tooltip(frame)) {
        return;
    }
    // The kind's emoji cannot be drawn; its icon stands in for it.
    const std::string_view kind = texts.text(is_dir ? Slot::kind_folder : Slot::kind_file);
    ImFont* font = font_at(fonts, 14);
    const ImVec2 kind_at = ImGui::GetCursorScreenPos();
    const ImVec2 kind_size = text_with_icon_size(font, 14, kind);
    draw_text_with_icon(ImGui::GetWindowDrawList(), kind_at, font, 14, dim, kind, icons,
                        frame.pixels_per_point);
    // The icon line is drawn straight into the draw list, so this Dummy reserves its room in the
    // tooltip's layout.
    ImGui::Dummy(kind_size);
    ImGui::PushFont(font_at(fonts, kDefaultFontSize, true));
    ImGui::TextUnformatted(name.data(), name.data() + name.size());
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 4));
    // A node missing from the tree shows only its kind and name.
    if (tree.contains(node)) {
        const NodeRef ref = tree.node(node);
        colored_label(
            fonts, kDefaultFontSize, kDiskSizeColor,
            std::string(texts.text(Slot::size_on_disk_label)) + " " + format_size(ref.disk_size()));
        plain_line(std::string(texts.text(Slot::size_label)) + " " + format_size(ref.size()));
        // File and folder counts appear only for folders.
        if (is_dir) {
            ImGui::Dummy(ImVec2(0, 4));
            plain_line(std::string(texts.text(Slot::files_label)) + " " +
                       std::to_string(ref.file_count()));
            plain_line(std::string(texts.text(Slot::folders_label)) + " " +
                       std::to_string(ref.dir_count()));
        }
    }
    end_tooltip();
}

}  // namespace moss
