/*
 * Draws one radio-style option as a custom toolkit item. It reserves the label width plus the
 * offset by 16 px and senses clicks with the toolkit's button behaviour. It then steps up to three
 * fades (hover, selection, label brightness), kept under ids derived from the option's id. An
 * unselected option cross-fades its inactive and hover icons; a selected one fades the earlier
 * icon out beneath the active one.
 */
#include "gui/widgets/radio_option.h"

#include <imgui_internal.h>

#include "gui/palette.h"
#include "gui/widgets/animated_value.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/value_storage.h"

namespace moss {
namespace {

constexpr double kFadeSeconds = 0.2;
constexpr double kLabelFadeSeconds = 0.3;
constexpr Color32 kSlate = Color32::hex(0x64748B);
constexpr Color32 kSlateLight = Color32::hex(0x94A3B8);
constexpr Color32 kCyan = Color32::hex(0x06B6D4);
// The radio pictures carry their own colours; white leaves them as they are.
constexpr Color32 kWhite = Color32::hex(0xFFFFFF);

}  // namespace

bool radio_option(Frame& frame, IconCache& icons, const RadioOptionLook& look,
                  std::string_view label, bool selected, ImGuiID id, Color32 selected_from) {
    const FontSet& fonts = frame_fonts(frame);
    const float label_width = text_width(fonts, look.font_size, label);
    // The height is fixed to the 16-px icon; only the width follows the label.
    const ImVec2 size(label_width + look.label_offset, 16.0f);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImRect rect(min, ImVec2(min.x + size.x, min.y + size.y));
    ImGui::ItemSize(size);
    // A clipped option returns here before any fade is stepped, so its stored fades keep their
    // last values until it is drawn again.
    if (!ImGui::ItemAdd(rect, id)) {
        return false;
    }
    bool hovered = false;
    bool held = false;
    const bool clicked = ImGui::ButtonBehavior(rect, id, &hovered, &held);

    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const double now = ImGui::GetTime();
    // Hovering an option that is already selected sets no hover target, so it neither brightens
    // nor swaps its icon.
    const bool hover_target = hovered && !selected;
    const float th =
        animate_bool(storage, derived_id(id, "hover"), hover_target, now, kFadeSeconds);
    const float ts = animate_bool(storage, derived_id(id, "select"), selected, now, kFadeSeconds);
    float tt = 0.0f;
    // When the look asks for it, the stored label fade is left untouched while selected; tt is not
    // read in the selected branch anyway.
    if (!(look.label_hover_only_unselected && selected)) {
        tt = animate_bool(storage, derived_id(id, "label"), hover_target, now, kLabelFadeSeconds);
    }

    ImDrawList* painter = ImGui::GetWindowDrawList();
    const float cy = (rect.Min.y + rect.Max.y) / 2;
    // The icon's centre lies 8 px in from the left edge, half of the 16-px square.
    const ImVec2 icon_centre(rect.Min.x + 8, cy);
    auto icon = [&](Icon which, float k) {
        paint_icon(painter, icons, frame.pixels_per_point, which, 16, kWhite, icon_centre,
                   alpha_of(k));
    };
    Color32 text_color;
    if (!selected) {
        // This is a cross-fade: at th = 0.25 the inactive icon draws at alpha 191 and the hover
        // icon at 63.
        icon(Icon::RadioInactive, 1.0f - th);
        icon(Icon::RadioHover, th);
        text_color = lerp_color(kSlate, kSlateLight, tt);
        if (hovered) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        }
    } else {
        if (ts < 1.0f) {
            // While the selection fades in, the icon shown before it fades out beneath it; at ts =
            // 0.4 the old icon is at alpha 153 and the active one at 102.
            icon(th > 0.5f ? Icon::RadioHover : Icon::RadioInactive, 1.0f - ts);
        }
        icon(Icon::RadioActive, ts);
        text_color = lerp_color(selected_from, kCyan, ts);
    }
    paint_text_left_middle(painter, fonts, look.font_size,
                           ImVec2(rect.Min.x + look.label_offset, cy), text_color, label);
    // Only the hover and selection fades are checked to keep frames coming.
    if (animation_running(th) || animation_running(ts)) {
        frame.repaint.request_now();
    }
    // Clicking an option that is already selected reports no change.
    return clicked && !selected;
}

}  // namespace moss
