/*
 * Draws the window's top strip with ImGui each frame and turns a click into a TabBarAction request
 * instead of changing the App itself. show_tab_strip fills the strip background, then builds one
 * StripPainter that every control shares: it holds the app, the frame, the window's draw list, the
 * palette and the strip's top edge. Tab buttons go left to right, followed by the plus button,
 * inside a clip rectangle that ends before the language button. The theme toggle and the language
 * button are then placed at fixed offsets from the right edge. Each control is an InvisibleButton
 * whose look is painted by hand, and all of them write to one local optional that reaches the
 * caller's slot only when it was set.
 */
#include "gui/tab_strip.h"

#include <cfloat>
#include <string>

#include <imgui.h>

#include "gui/color.h"
#include "gui/layers.h"
#include "gui/tab_bar_actions.h"
#include "gui/tab_title.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/tooltip.h"

namespace moss {
namespace {

// Tint for the active tab's folder icon and title; it is used in place of a palette entry.
constexpr Color32 kActiveTint = Color32::hex(0x06B6D4);

// Bundle passed by reference to every control of one strip. top is the strip's screen y, and each
// control's vertical offset is measured from it; palette is held by value.
struct StripPainter {
    App& app;
    Frame& frame;
    ImDrawList* draw;
    Palette palette;
    float top;

    // Converts a palette entry, chosen by index, to ImGui's packed colour.
    ImU32 color(std::size_t index) const { return to_imgui(palette.at(index)); }

    // Draws the icon as a size × size square at min, passing pixels_per_point so the texture can
    // match the display scale; draws nothing when no texture comes back. Callers pass whole sizes
    // (14, 16, 18), so the uint32 cast loses nothing.
    void icon(Icon which, ImVec2 min, float size, Color32 tint) {
        if (TextureHandle texture = icon_texture(app.icon_textures, frame.pixels_per_point, which,
                                                 static_cast<std::uint32_t>(size), tint)) {
            draw->AddImage(texture->id(), min, ImVec2(min.x + size, min.y + size));
        }
    }
};

// Inclusive on every edge, so a point on the border counts as inside.
bool inside(ImVec2 point, ImVec2 min, ImVec2 max) {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

// A press and release on the item with the primary button, at a known pointer position.
bool clicked_at(bool pressed, ImVec2& where) {
    // With no known pointer position a press is not reported, so it is never tested against a
    // stale position.
    if (!pressed || !ImGui::IsMousePosValid()) {
        return false;
    }
    where = ImGui::GetIO().MousePos;
    return true;
}

void hand_cursor_when_hovered() {
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
}

// One tab: a 32-high button from top+12 to top+44, whose width comes from the title and the width
// of "M" at size 13. For example, an "M" 9 wide and a 10-byte title give 9 × 10 + 76 = 166. A
// press is split by pointer position into close or select.
void tab_button(StripPainter& p, std::size_t index, std::optional<TabBarAction>& action) {
    const TabState& tab = p.app.tabs[index];
    const bool active = index == p.app.active_tab;
    const Translations& texts = current_translations(p.app.language);
    const std::string title = tab_title(tab, texts);
    // Falls back to the current ImGui font when the frame carries no font set.
    ImFont* font = p.frame.fonts != nullptr ? font_at(*p.frame.fonts, 13) : ImGui::GetFont();
    const float m_width = font->CalcTextSizeA(13, FLT_MAX, 0, "M").x;
    const float width = tab_button_width(m_width, title);

    // x continues from the layout cursor left by SameLine; y is pinned so every tab lines up
    // whatever the cursor's y was.
    const ImVec2 origin(ImGui::GetCursorScreenPos().x, p.top + 12);
    ImGui::SetCursorScreenPos(origin);
    // The index makes each tab's "##tab" ID distinct.
    ImGui::PushID(static_cast<int>(index));
    const bool pressed = ImGui::InvisibleButton("##tab", ImVec2(width, 32));
    ImGui::PopID();
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 r_min = origin;
    // The bottom at top+44 equals kTabStripHeight, so the tab reaches the strip's lower edge.
    const ImVec2 r_max(origin.x + width, p.top + 44);

    // Active wins over hovered: slot 5 when active, 7 when hovered, 6 otherwise.
    const std::size_t fill = active ? 5 : hovered ? 7 : 6;
    p.draw->AddRectFilled(r_min, r_max, p.color(fill), 8.0f, ImDrawFlags_RoundCornersTop);
    if (active) {
        // The half-pixel inset keeps the 1-pixel outline inside the filled shape.
        p.draw->AddRect(ImVec2(r_min.x + 0.5f, r_min.y + 0.5f),
                        ImVec2(r_max.x - 0.5f, r_max.y - 0.5f), p.color(11), 8.0f,
                        ImDrawFlags_RoundCornersTop, 1.0f);
        // Paints the fill colour over the outline's bottom edge, so only the top and sides of the
        // outline show.
        p.draw->AddLine(ImVec2(r_min.x + 1, r_max.y - 0.5f), ImVec2(r_max.x - 1, r_max.y - 0.5f),
                        p.color(5), 2.0f);
    }
    p.icon(Icon::Folder, ImVec2(r_min.x + 12, r_min.y + 8), 16,
           active ? kActiveTint : p.palette.at(10));
    // The dot, centred at x+22, y+6, overlaps the top of the folder icon (x+12 to x+28, y+8 to
    // y+24) while the tab's scan runs.
    if (tab.scanning) {
        p.draw->AddCircleFilled(ImVec2(r_min.x + 22, r_min.y + 6), 4.0f, p.color(13));
    }
    // The close box is 16 × 16, inset 8 from the right and the top; the 14-wide X is drawn 1 in
    // from each corner, which centres it.
    const ImVec2 c_min(r_max.x - 24, r_min.y + 8);
    const ImVec2 c_max(r_max.x - 8, r_min.y + 24);
    // Wide letters make even 18 characters wider than the button: the title keeps to the room
    // before the close icon.
    const ImVec4 title_room(r_min.x + 40, r_min.y, c_min.x - 4, r_max.y);
    // Declared here so it lives until shown is drawn, in case shown refers into it.
    std::string fit_buffer;
    const std::string_view shown =
        fit_to_width(title, title_room.z - title_room.x, measured_by(font, 13), fit_buffer).text;
    // y = top + 16 − 6.5 centres a 13-high line in the 32-high button.
    add_clipped_text(p.draw, font, 13, ImVec2(r_min.x + 40, r_min.y + 16 - 13.0f / 2),
                     active ? to_imgui(kActiveTint) : p.color(9), shown, title_room);
    // Read on every frame, not only on a click, so the X changes colour as the pointer moves onto
    // it.
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    const bool pointer_in_close = ImGui::IsMousePosValid() && inside(pointer, c_min, c_max);
    // Slot 10 when the tab is not hovered, 18 when the pointer is on the X, 9 when it is elsewhere
    // on the tab.
    const std::size_t x_color = !hovered ? 10 : pointer_in_close ? 18 : 9;
    p.icon(Icon::X, ImVec2(c_min.x + 1, c_min.y + 1), 14, p.palette.at(x_color));

    ImVec2 where;
    // The close box lies inside the tab's one button, so the release position decides. A close
    // applies to active tabs too and replaces any earlier request; a select applies only to an
    // inactive tab and only when no request is set yet.
    if (clicked_at(pressed, where)) {
        const bool on_close = inside(where, c_min, c_max);
        if (on_close) {
            action = TabBarAction{TabBarAction::CloseTab{index}};
        } else if (!active && !action) {
            action = TabBarAction{TabBarAction::SelectTab{index}};
        }
    }
    hand_cursor_when_hovered();
}

// Disabled at kMaxTabs tabs. The highlight, the hand cursor and the click then stop, but the
// tooltip still shows.
void plus_button(StripPainter& p, std::optional<TabBarAction>& action) {
    const bool enabled = p.app.tabs.size() < kMaxTabs;
    const ImVec2 origin(ImGui::GetCursorScreenPos().x, p.top + 12);
    ImGui::SetCursorScreenPos(origin);
    ImGui::BeginDisabled(!enabled);
    const bool pressed = ImGui::InvisibleButton("##new_tab", ImVec2(32, 32));
    ImGui::EndDisabled();
    // AllowWhenDisabled keeps hover detection, and so the tooltip, working at the tab limit.
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    const ImVec2 s_max(origin.x + 32, origin.y + 32);
    std::size_t tint = enabled ? 9 : 10;
    if (enabled && hovered) {
        p.draw->AddRectFilled(origin, s_max, p.color(2), 6.0f);
        tint = 8;
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    p.icon(Icon::Plus, ImVec2(origin.x + 7, origin.y + 7), 18, p.palette.at(tint));
    ImVec2 where;
    // Checks enabled again, so no NewTab request is ever made at the limit.
    if (enabled && clicked_at(pressed, where)) {
        action = TabBarAction{TabBarAction::NewTab{}};
    }
    if (hovered) {
        const Translations& texts = current_translations(p.app.language);
        text_tooltip(p.frame, texts.text(Slot::new_tab_shortcut));
    }
}

// Cycles Light → Dark → System → Light; System, and any value outside the three, falls through to
// Light.
Theme next_theme(Theme theme) {
    switch (theme) {
        case Theme::Light:
            return Theme::Dark;
        case Theme::Dark:
            return Theme::System;
        case Theme::System:
            break;
    }
    return Theme::Light;
}

// System, and any value outside the three, falls through to the monitor icon.
Icon theme_icon(Theme theme) {
    switch (theme) {
        case Theme::Light:
            return Icon::Sun;
        case Theme::Dark:
            return Icon::Moon;
        case Theme::System:
            break;
    }
    return Icon::Monitor;
}

std::string_view theme_text(const Translations& texts, Theme theme) {
    return texts.text(theme_name_slot(theme));
}

// A 32 × 32 button at top+6. A click requests the next theme in the cycle, and the tooltip names
// both the current theme and the next one.
void theme_toggle(StripPainter& p, float x, std::optional<TabBarAction>& action) {
    const ImVec2 origin(x, p.top + 6);
    ImGui::SetCursorScreenPos(origin);
    const bool pressed = ImGui::InvisibleButton("##theme", ImVec2(32, 32));
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
        p.draw->AddRectFilled(origin, ImVec2(origin.x + 32, origin.y + 32), p.color(2), 6.0f);
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    // Read once, so the icon and the tooltip show the theme in force this frame even when this
    // frame's click requests the next one.
    const Theme current = p.app.theme;
    p.icon(theme_icon(current), ImVec2(origin.x + 7, origin.y + 7), 18,
           p.palette.at(hovered ? 8 : 9));
    ImVec2 where;
    if (clicked_at(pressed, where)) {
        action = TabBarAction{TabBarAction::SetTheme{next_theme(current)}};
    }
    if (hovered) {
        const Translations& texts = current_translations(p.app.language);
        std::string tip =
            fill_placeholder(texts.text(Slot::theme_switch_tooltip), theme_text(texts, current));
        // The first call gets the current theme's name and this one gets the next theme's name;
        // the order of the two calls decides which name fills the template first.
        tip = fill_placeholder(tip, theme_text(texts, next_theme(current)));
        text_tooltip(p.frame, tip);
    }
}

// A language byte that names no known language shows as English.
Language current_language(const App& app) {
    return language_from_byte(app.language.value).value_or(Language::English);
}

void language_button(StripPainter& p, float x, std::optional<TabBarAction>& action) {
    const ImVec2 origin(x, p.top + 6);
    ImGui::SetCursorScreenPos(origin);
    // While the menu is open it takes the pointer, so a press on this button only closes it and
    // its release does not count here.
    const bool menu_open = ImGui::IsPopupOpen("##language_menu");
    const bool pressed = ImGui::InvisibleButton("##language", ImVec2(32, 32));
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
        p.draw->AddRectFilled(origin, ImVec2(origin.x + 32, origin.y + 32), p.color(2), 6.0f);
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        const Translations& texts = current_translations(p.app.language);
        text_tooltip(p.frame, texts.text(Slot::select_language));
    }
    const Language current = current_language(p.app);
    if (TextureHandle flag =
            flag_texture(p.app.flag_textures, p.frame.pixels_per_point, current, 20)) {
        // Centres a 20 × 13.4 flag vertically: (32 − 13.4) / 2 = 9.3 below the top.
        const ImVec2 min(origin.x + 6, origin.y + (32 - 13.4f) / 2);
        p.draw->AddImage(flag->id(), min, ImVec2(min.x + 20, min.y + 13.4f));
    }
    // Opens the menu only when it was not open at the start of this frame.
    if (pressed && !menu_open) {
        ImGui::OpenPopup("##language_menu");
    }
    // Pivot (1, 0) sets the popup's top-right corner at the button's bottom-right. Appearing
    // applies it only when the popup opens, so it stays put while open.
    ImGui::SetNextWindowPos(ImVec2(origin.x + 32, origin.y + 32), ImGuiCond_Appearing,
                            ImVec2(1, 0));
    if (ImGui::BeginPopup("##language_menu")) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        ImFont* font = p.frame.fonts != nullptr ? font_at(*p.frame.fonts, 14) : ImGui::GetFont();
        for (const Language language : kAllLanguages) {
            const ImVec2 row_min = ImGui::GetCursorScreenPos();
            // Each row's "##row" ID is made distinct by its language byte.
            ImGui::PushID(static_cast<int>(language_to_byte(language)));
            const bool row_pressed = ImGui::InvisibleButton("##row", ImVec2(140, 32));
            ImGui::PopID();
            const ImVec2 row_max(row_min.x + 140, row_min.y + 32);
            if (ImGui::IsItemHovered()) {
                draw->AddRectFilled(row_min, row_max, p.color(2), 4.0f);
                ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            }
            // The row's vertical middle: the flag spans 28 × 19 around it, and the name is centred
            // on it by its measured height.
            const float centre = row_min.y + 16;
            if (TextureHandle flag =
                    flag_texture(p.app.flag_textures, p.frame.pixels_per_point, language, 24)) {
                draw->AddImage(flag->id(), ImVec2(row_min.x + 12, centre - 9.5f),
                               ImVec2(row_min.x + 40, centre + 9.5f));
            }
            const std::string name(language_display_name(language));
            const float text_height = font->CalcTextSizeA(14, FLT_MAX, 0, name.c_str()).y;
            draw->AddText(font, 14, ImVec2(row_min.x + 52, centre - text_height / 2),
                          p.color(language == current ? 13 : 8), name.c_str());
            if (row_pressed) {
                // Picking the language already in force closes the menu without a request.
                if (language != current) {
                    action = TabBarAction{TabBarAction::SetLanguage{language}};
                }
                ImGui::CloseCurrentPopup();
            }
        }
        place_in_layer(p.frame, Layer::Popups);
        ImGui::EndPopup();
    }
}

}  // namespace

void show_tab_strip(App& app, Frame& frame, std::optional<TabBarAction>& slot) {
    const ImVec2 top_left = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // The strip's top y becomes painter.top, the base for every control's vertical offset.
    StripPainter painter{app, frame, ImGui::GetWindowDrawList(), app.palette, top_left.y};
    painter.draw->AddRectFilled(top_left, ImVec2(top_left.x + width, top_left.y + kTabStripHeight),
                                painter.color(4));
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    std::optional<TabBarAction> action;

    // From the right edge: 8 of space, the theme toggle, 4 of space, the language button.
    const float right = top_left.x + width;
    // For example, an 800-wide strip from x = 0 gives theme_x = 760, language_x = 724, and a clip
    // for the tabs ending at 720.
    const float theme_x = right - 8 - 32;
    const float language_x = theme_x - 4 - 32;

    // Many tabs run under the two buttons: they are cut off before them, for the eye and for the
    // pointer, so that the buttons keep their clicks.
    ImGui::PushClipRect(top_left, ImVec2(language_x - 4, top_left.y + kTabStripHeight), true);
    // Tabs start 8 in from the left; their y is set by each button.
    ImGui::SetCursorScreenPos(ImVec2(top_left.x + 8, top_left.y));
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        tab_button(painter, i, action);
        // The gap between tabs is the style's item spacing plus 4. After the last tab, SameLine
        // also puts the plus button on the same line.
        ImGui::SameLine(0, spacing + 4);
    }
    plus_button(painter, action);
    ImGui::PopClipRect();

    // Drawn after the clip is popped, so the two right-hand buttons are never cut off.
    theme_toggle(painter, theme_x, action);
    language_button(painter, language_x, action);

    // With no request this frame the caller's slot keeps whatever it already held.
    if (action) {
        slot = std::move(action);
    }
}

}  // namespace moss
