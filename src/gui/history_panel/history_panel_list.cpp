/*
 * Fills the history scroll area. It shows the notice box if any, then either the empty label or
 * the given entries as cards, with a date header each time the group changes. Each card is one
 * invisible button that paints its frame, icon, drive badge, title, details and relative date. On
 * hover it also paints a delete square. A click writes Load or RequestDelete into the shared
 * action slot, which the overlay host carries out after drawing.
 */
#include "gui/history_panel/history_card.h"
#include "gui/history_panel/history_panel.h"
#include "gui/mod.h"
#include "gui/panel_paint.h"
#include "gui/widgets/painting.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {

namespace {

constexpr std::string_view kDetailsSeparator = "   \xE2\x80\xA2   ";  // bullet U+2022

// Joins the formatted total size, the file count and the folder count with the spaced separator,
// using the plural words from the translations.
std::string card_details(const HistoryEntry& entry, const Translations& texts) {
    std::string details = format_size(entry.total_size);
    details += kDetailsSeparator;
    details += format_count_with_word(entry.file_count, texts.plural_files);
    details += kDetailsSeparator;
    details += format_count_with_word(entry.dir_count, texts.plural_folders);
    return details;
}

// Where the pointer pressed and released for a click this frame; none for a keyboard activation.
std::optional<PointerPosition> click_position() {
    // InvisibleButton also reports keyboard or nav activation, and no left release this frame
    // means that case, so no position is given.
    if (!ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        return std::nullopt;
    }
    // On the release frame the current pointer is taken as the click point.
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    return PointerPosition{pointer.x, pointer.y};
}

// Paints one 88-px card at the given width and writes its click into `slot`; a later card clicked
// in the same frame would overwrite it.
void history_card(App& app, Frame& frame, const HistoryEntry& entry, float width,
                  const Palette& palette, const Translations& texts,
                  std::optional<HistoryPanelAction>& slot) {
    // The entry id scopes "##card" so every card's button has its own ImGui id; two entries with
    // the same id would share one.
    ImGui::PushID(entry.id.c_str());
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + kHistoryCardIndent);
    // The button spans the whole card, so the click is first taken as a card click and only sorted
    // into Load or Delete below.
    const bool clicked = ImGui::InvisibleButton("##card", ImVec2(width, kHistoryCardHeight));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float x0 = min.x;
    const float y0 = min.y;
    ImDrawList* painter = ImGui::GetWindowDrawList();

    paint_history_card_frame(painter, min, max, palette, hovered ? palette.accent : palette.border);
    paint_icon(painter, app.icon_textures, frame.pixels_per_point, Icon::Folder, 20, palette.accent,
               ImVec2(x0 + 22.0f, y0 + 20.0f));

    // Any drive type other than HDD shows "SSD".
    const std::string_view badge = entry.drive_type == DriveType::HDD ? "HDD" : "SSD";
    const float badge_width = text_width(frame_fonts(frame), 10.0f, badge);
    // The badge is centred under the folder icon at x0 + 22.
    paint_text(painter, frame, 10.0f, ImVec2(x0 + 22.0f - badge_width / 2.0f, y0 + 38.0f),
               palette.text_muted, badge);

    const float m_width = text_width(frame_fonts(frame), 14.0f, "M");
    // Control characters are stripped before the title is fitted to the card width less 60 px by
    // the width of "M".
    const std::string title =
        fit_title_by_m_width(without_controls(history_entry_title(entry)), m_width, width - 60);
    paint_text(painter, frame, 14.0f, ImVec2(x0 + 40.0f, y0 + 12.0f), palette.text, title);
    paint_text(painter, frame, 12.0f, ImVec2(x0 + 40.0f, y0 + 36.0f), palette.text_secondary,
               card_details(entry, texts));
    paint_text(painter, frame, 12.0f, ImVec2(x0 + 40.0f, y0 + 58.0f), palette.text_muted,
               relative_scan_date(entry.scan_time, frame.wall_now, true, texts));

    // The square is computed even when the card is not hovered, since the click rule tests it
    // against the release point.
    const PanelBox square = history_delete_square(max.x, (min.y + max.y) / 2.0f);
    bool over_delete = false;
    // Only a hovered card paints its delete square; otherwise over_delete stays false.
    if (hovered) {
        const ImVec2 pointer = ImGui::GetIO().MousePos;
        over_delete = square.contains(pointer.x, pointer.y);
        const ImVec2 square_min(square.min_x, square.min_y);
        painter->AddRectFilled(
            square_min, ImVec2(square.max_x, square.max_y),
            to_imgui(over_delete ? palette.danger_strong : palette.surface_raised), 6.0f);
        // The 16-px trash icon is centred in the 28-px square, 14 px from its corner.
        paint_icon(painter, app.icon_textures, frame.pixels_per_point, Icon::Trash, 16,
                   over_delete ? Color32::hex(0xFFFFFF) : palette.text_muted,
                   ImVec2(square_min.x + 14.0f, square_min.y + 14.0f));
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (clicked) {
        switch (history_card_click(click_position(), over_delete, square)) {
            case HistoryCardClick::Load:
                slot = HistoryPanelAction{HistoryPanelAction::Load{entry.id}};
                break;
            case HistoryCardClick::Delete:
                slot = HistoryPanelAction{HistoryPanelAction::RequestDelete{entry.id}};
                break;
            case HistoryCardClick::None:
                break;
        }
    }
    ImGui::PopID();
}

}  // namespace

// Fills white in a light palette and dark otherwise. The border is inset by half a pixel on each
// side so the 1-px stroke lies on a whole pixel row just inside the fill.
void paint_history_card_frame(ImDrawList* painter, ImVec2 min, ImVec2 max, const Palette& palette,
                              Color32 border) {
    painter->AddRectFilled(min, max, to_imgui(Color32::hex(palette.light ? 0xFFFFFF : 0x0F172A)),
                           8.0f);
    painter->AddRect(ImVec2(min.x + 0.5f, min.y + 0.5f), ImVec2(max.x - 0.5f, max.y - 0.5f),
                     to_imgui(border), 8.0f, 0, 1.0f);
}

void history_panel_list(App& app, Frame& frame, const std::vector<const HistoryEntry*>& entries,
                        const std::optional<HistoryNotice>& notice,
                        std::optional<HistoryPanelAction>& slot) {
    // 32 px less than the panel leaves the 16-px card indent on each side.
    const float width = app.history_panel_width - 32.0f;
    if (notice) {
        history_notice_box(app, frame, *notice, width);
    }
    // When there are no entries and a notice is shown, the notice stands alone, without the empty
    // label below it.
    if (entries.empty() && notice) {
        return;
    }
    if (entries.empty()) {
        ImGui::Dummy(ImVec2(0.0f, 32.0f));
        history_empty_label(app, frame);
        ImGui::Dummy(ImVec2(0.0f, 4.0f));
        return;
    }
    const Palette palette = current_palette(app.installed_palette);
    const Translations& texts = current_translations(app.language);
    // previous starts empty, so the first entry always gets a header. Entries must arrive grouped;
    // a group that returns later gets a second header.
    std::optional<HistoryGroup> previous;
    for (const HistoryEntry* entry : entries) {
        const HistoryGroup group =
            history_group_for_days(scan_day_distance(entry->scan_time, frame.wall_now));
        if (group != previous) {
            ImGui::Dummy(ImVec2(0.0f, 8.0f));
            history_group_header(app, frame, group);
            ImGui::Dummy(ImVec2(0.0f, 4.0f));
            previous = group;
        }
        history_card(app, frame, *entry, width, palette, texts, slot);
        ImGui::Dummy(ImVec2(0.0f, 12.0f));
    }
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
}

void history_group_header(const App& app, const Frame& frame, HistoryGroup group) {
    const Palette palette = current_palette(app.installed_palette);
    ImGui::Dummy(ImVec2(16.0f, 0.0f));
    ImGui::SameLine(0.0f, 0.0f);
    colored_label(frame_fonts(frame), 12.0f, palette.text_secondary,
                  history_group_label(group, current_translations(app.language)));
}

void history_empty_label(const App& app, const Frame& frame) {
    const Palette palette = current_palette(app.installed_palette);
    const std::string_view text = current_translations(app.language).text(Slot::history_empty);
    const float width = text_width(frame_fonts(frame), 14.0f, text);
    // The max with zero keeps a label wider than the region from moving left of the cursor.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                         std::max(0.0f, (ImGui::GetContentRegionAvail().x - width) / 2.0f));
    colored_label(frame_fonts(frame), 14.0f, palette.text_secondary, text);
}

}  // namespace moss
