/*
 * Lays out the recent-scans section under the drop zone. `welcome_recent_scans` works out how many
 * cards fit in the height left, draws the header row (clock icon, title and "show all" link), then
 * a centred child list that scrolls only when there are more entries than visible rows. The header
 * and list functions nest, each adding one layout step: centring, a fixed-size reservation, the
 * child area, a spacing override and the loop over entries. Each card is an invisible button
 * painted by hand with an icon, a title cut to fit, a relative date and a size. Clicks write
 * LoadHistory or ShowHistory into the shared `slot`.
 */
#include <algorithm>

#include "gui/history_texts.h"
#include "gui/mod.h"
#include "gui/panel_paint.h"
#include "gui/welcome/welcome_layout.h"
#include "gui/welcome/welcome_parts.h"
#include "gui/widgets/painting.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {

namespace {

// Height of the header row. The row is 672 wide, the same as a card.
constexpr float kHeaderHeight = 24.0f;
// The list's child area is 20 px wider than a card, and each card centres itself within it.
constexpr float kColumnWidth = 692.0f;
// Hit area of the "show all" link. The header puts its right edge at the row's right end.
const ImVec2 kShowAllSize(100.0f, 24.0f);
// Least space between a card's title and its size.
constexpr float kTitleGap = 12.0f;

void recent_card(App& app, Frame& frame, const HistoryEntry& entry, const Palette& palette,
                 const Translations& texts, std::optional<WelcomeAction>& slot) {
    // Scopes the card's "##recent" button under the entry's id. This keeps the buttons of
    // different entries apart; entries with equal ids would share one button id.
    ImGui::PushID(entry.id.c_str());
    // Centres the card in the column, or starts it at the left edge when the column is narrower.
    ImGui::SetCursorPosX(
        std::max(0.0f, (ImGui::GetContentRegionAvail().x - kRecentCardWidth) / 2.0f));
    const bool clicked =
        ImGui::InvisibleButton("##recent", ImVec2(kRecentCardWidth, kRecentCardHeight));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // In the light palette the card is white with a 1 px outline; the outline is inset by half a
    // pixel so it covers one pixel row and turns accent on hover. In the dark palette there is no
    // outline, and the fill itself changes on hover.
    if (palette.light) {
        painter->AddRectFilled(min, max, to_imgui(Color32::hex(0xFFFFFF)), 8.0f);
        painter->AddRect(ImVec2(min.x + 0.5f, min.y + 0.5f), ImVec2(max.x - 0.5f, max.y - 0.5f),
                         to_imgui(hovered ? palette.accent : palette.border), 8.0f, 0, 1.0f);
    } else {
        painter->AddRectFilled(min, max,
                               to_imgui(hovered ? palette.surface_raised : palette.surface), 8.0f);
    }
    paint_icon(painter, app.icon_textures, frame.pixels_per_point, Icon::Folder, 20, palette.accent,
               ImVec2(min.x + 22.0f, min.y + 28.0f));
    // The size is formatted and measured first because its width decides how much room the title
    // gets.
    const std::string size = format_size(entry.total_size);
    const float size_width = text_width(frame_fonts(frame), 14.0f, size);
    // 70 bytes of wide letters are wider than the card: such a title keeps the end of its path
    // in the room left of the size.
    const std::string whole = without_controls(history_entry_title(entry));
    std::string title = recent_card_title(whole);
    // Room from the title's start at min.x + 40 to the size's left edge less the gap. For example,
    // with a 60 px size: 672 − 12 − 60 − 12 − 40 = 548 px.
    const float title_room = (max.x - 12.0f - size_width - kTitleGap) - (min.x + 40.0f);
    const TextWidth title_width = measured_by(font_at(frame_fonts(frame), 14.0f), 14.0f);
    // Only when the short title is still too wide is the whole title cut. It is cut from its
    // start, so the end of the path stays visible.
    if (title_width(title) > title_room) {
        // Scratch storage passed to fit_to_width.
        std::string buffer;
        title = std::string(
            fit_to_width(whole, title_room, title_width, buffer, LabelCut::StartAnyLength).text);
    }
    // The title sits 16 px and the relative date 36 px below the card's top, both 40 px in, past
    // the folder icon.
    paint_text(painter, frame, 14.0f, ImVec2(min.x + 40.0f, min.y + 16.0f), palette.text, title);
    paint_text(painter, frame, 12.0f, ImVec2(min.x + 40.0f, min.y + 36.0f), palette.text_muted,
               relative_scan_date(entry.scan_time, frame.wall_now, false, texts));
    // The size is right-aligned 12 px from the card's right edge and centred vertically.
    paint_text_left_middle(painter, frame_fonts(frame), 14.0f,
                           ImVec2(max.x - 12.0f - size_width, (min.y + max.y) / 2.0f),
                           palette.text_secondary, size);
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (clicked) {
        slot = WelcomeAction{WelcomeAction::LoadHistory{entry.id}};
    }
    // The 4 px after each 56 px card gives the 60 px pitch, because welcome_recent_column sets
    // vertical item spacing to zero.
    add_vertical_space(4.0f);
    ImGui::PopID();
}

}  // namespace

void welcome_recent_scans(App& app, Frame& frame, float height,
                          const std::vector<HistoryEntry>& entries,
                          std::optional<WelcomeAction>& slot) {
    // Always at least 1 row, whatever the height.
    const std::uint32_t rows = recent_visible_rows(height);
    const float list_height = static_cast<float>(rows) * kRecentCardPitch;
    // More entries than visible rows is the only case where the list scrolls.
    const bool overflow = entries.size() > rows;
    welcome_history_header(app, frame, slot);
    add_vertical_space(12.0f);
    welcome_recent_list(app, frame, list_height, overflow, entries, slot);
}

void welcome_history_header(App& app, Frame& frame, std::optional<WelcomeAction>& slot) {
    welcome_history_header_row(app, frame, slot);
}

void welcome_history_header_row(App& app, Frame& frame, std::optional<WelcomeAction>& slot) {
    // Centres the 672 px row the same way the drop zone is centred.
    add_horizontal_space(centring_space(ImGui::GetContentRegionAvail().x, kRecentCardWidth));
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + kRecentCardWidth, min.y + kHeaderHeight);
    // Window-local position saved before the contents move the cursor, so the row can be reserved
    // from its own start.
    const ImVec2 after = ImVec2(ImGui::GetCursorPosX(), ImGui::GetCursorPosY());
    welcome_history_header_contents(app, frame, min, max, slot);
    // The row takes exactly its 672 × 24 px, whatever its contents laid out.
    ImGui::SetCursorPos(after);
    // Reserves the row's exact size, so the spacing that follows is measured from its bottom.
    ImGui::Dummy(ImVec2(kRecentCardWidth, kHeaderHeight));
}

void welcome_history_header_contents(App& app, Frame& frame, ImVec2 row_min, ImVec2 row_max,
                                     std::optional<WelcomeAction>& slot) {
    const Palette palette = current_palette(app.installed_palette);
    const Translations& texts = current_translations(app.language);
    const FontSet& fonts = frame_fonts(frame);
    const float middle = (row_min.y + row_max.y) / 2.0f;
    float x = row_min.x;
    // Without the clock icon, the title starts at the row's left edge instead of 20 px in.
    if (icon_available(frame, app.icon_textures, Icon::Clock, 16, palette.text_secondary)) {
        // The icon's square starts at the row's position moved 2 px down.
        paint_icon(ImGui::GetWindowDrawList(), app.icon_textures, frame.pixels_per_point,
                   Icon::Clock, 16, palette.text_secondary, ImVec2(x + 8.0f, row_min.y + 10.0f));
        x += 20.0f;
    }
    paint_text_left_middle(ImGui::GetWindowDrawList(), fonts, 14.0f, ImVec2(x, middle),
                           palette.text_secondary, texts.text(Slot::scan_history));
    // Puts the link's left edge 100 px before the row's right end, so the link ends flush with the
    // row.
    ImGui::SetCursorScreenPos(ImVec2(row_max.x - kShowAllSize.x, row_min.y));
    welcome_show_all_link(app, frame, slot);
}

void welcome_show_all_link(App& app, Frame& frame, std::optional<WelcomeAction>& slot) {
    const Palette palette = current_palette(app.installed_palette);
    const Translations& texts = current_translations(app.language);
    // The invisible button supplies the hit area, id and click. Its look is drawn by hand below,
    // and only when the item is visible.
    const bool clicked = ImGui::InvisibleButton("##show_all", kShowAllSize);
    const bool hovered = ImGui::IsItemHovered();
    if (ImGui::IsItemVisible()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        ImDrawList* painter = ImGui::GetWindowDrawList();
        if (hovered) {
            painter->AddRectFilled(min, max, to_imgui(palette.surface_raised), 6.0f);
        }
        const std::string_view label = texts.text(Slot::show_all);
        const float width = text_width(frame_fonts(frame), 12.0f, label);
        // The label is centred horizontally in the link. Its colour is text_secondary in the light
        // palette and white otherwise.
        paint_text_left_middle(painter, frame_fonts(frame), 12.0f,
                               ImVec2((min.x + max.x - width) / 2.0f, (min.y + max.y) / 2.0f),
                               palette.light ? palette.text_secondary : Color32::hex(0xFFFFFF),
                               label);
    }
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (clicked) {
        // A click records a ShowHistory request in `slot`.
        slot = WelcomeAction{WelcomeAction::ShowHistory{}};
    }
}

void welcome_recent_list(App& app, Frame& frame, float list_height, bool overflow,
                         const std::vector<HistoryEntry>& entries,
                         std::optional<WelcomeAction>& slot) {
    // Total height of all cards at 60 px each.
    const float content_height = static_cast<float>(entries.size()) * kRecentCardPitch;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                         centring_space(ImGui::GetContentRegionAvail().x, kColumnWidth));
    // Mouse-wheel scrolling is off by default. Overflow clears that flag so the wheel scrolls the
    // list; without overflow the scrollbar is hidden as well.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse |
                             ImGuiWindowFlags_NavFlattened;
    if (overflow) {
        flags &= ~ImGuiWindowFlags_NoScrollWithMouse;
    } else {
        flags |= ImGuiWindowFlags_NoScrollbar;
    }
    // The child's height is the smaller of the visible rows and the entries. For example, 3
    // entries with room for 5 rows gives 180 px, leaving no blank space below.
    ImGui::BeginChild("##recent_scans", ImVec2(kColumnWidth, std::min(list_height, content_height)),
                      false, flags);
    welcome_recent_column(app, frame, entries, slot);
    ImGui::EndChild();
}

void welcome_recent_column(App& app, Frame& frame, const std::vector<HistoryEntry>& entries,
                           std::optional<WelcomeAction>& slot) {
    // Cards follow each other at 56 + 4 px; the toolkit's own item spacing would push the last
    // visible card under the list's edge.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    welcome_recent_rows(app, frame, entries, slot);
    ImGui::PopStyleVar();
}

// Palette and translations are looked up once and shared by every card.
void welcome_recent_rows(App& app, Frame& frame, const std::vector<HistoryEntry>& entries,
                         std::optional<WelcomeAction>& slot) {
    const Palette palette = current_palette(app.installed_palette);
    const Translations& texts = current_translations(app.language);
    for (const HistoryEntry& entry : entries) {
        recent_card(app, frame, entry, palette, texts, slot);
    }
}

}  // namespace moss
