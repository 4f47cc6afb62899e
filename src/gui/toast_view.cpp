/*
 * Drops expired toasts, lays out the rest, and paints each one as a rounded card with an icon and
 * wrapped text, all inside one borderless window that takes no input. `expire` runs first, so an
 * empty queue returns false before any font or window work is done. `layout_toasts` measures each
 * message through `toast_text` with the same height cap and wrap width that drawing uses, so card
 * heights and painted text agree. The measuring lambda and the drawing loop share the two string
 * buffers. Three style vars are pushed before `Begin` and the same three are popped after `End`.
 */
#include "gui/toast_view.h"

#include <cfloat>
#include <string>

#include <imgui.h>

#include "gui/layers.h"
#include "gui/toast_text.h"

namespace moss {
namespace {

// The "##" prefix hides the label, so the window shows no title text.
constexpr const char* kToastWindow = "##toasts";

}  // namespace

bool draw_toasts(Toasts& toasts, Frame& frame, ImVec2 min, ImVec2 max, IconCache& icons) {
    (void)min;
    const Instant now = frame.now;
    if (!toasts.expire(now)) {
        return false;
    }
    // Toasts still remain, so this returns true and the caller keeps repainting even though
    // nothing is drawn.
    if (frame.fonts == nullptr) {
        return true;
    }
    const float pixels_per_point = frame.pixels_per_point;
    ImFont* font = font_at(*frame.fonts, kToastFontSize);
    // Measures the height of text at the toast font size wrapped at kToastTextWrap (240 px), with
    // no limit on width.
    const WrappedHeight wrapped = [font](std::string_view text) {
        return font
            ->CalcTextSizeA(kToastFontSize, FLT_MAX, kToastTextWrap, text.data(),
                            text.data() + text.size())
            .y;
    };
    const float max_height = kToastMaxLines * kToastFontSize;
    std::string line_buffer;
    std::string cut_buffer;
    auto text_height = [&](const std::string& message) {
        return toast_text(message, max_height, wrapped, line_buffer, cut_buffer).height;
    };
    const auto placements = layout_toasts(toasts, now, max.x, max.y, text_height);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBackground;
    // Placements are empty while every toast is still unstarted or has faded to opacity 0;
    // toast_stack_rect reads front() and needs at least one.
    if (placements.empty()) {
        return true;
    }
    // One window for the whole stack under a fixed name: a window per toast would stay in the
    // toolkit's list after its toast is gone, and every frame walks that list.
    const Rect stack = toast_stack_rect(placements);
    ImGui::SetNextWindowPos(ImVec2(stack.min_x, stack.min_y));
    ImGui::SetNextWindowSize(ImVec2(stack.width(), stack.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(0, 0));
    ImGui::Begin(kToastWindow, nullptr, kFlags);
    place_in_layer(frame, Layer::Popups, InLayer::Beneath);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    for (const ToastPlacement& place : placements) {
        const Toast& toast = toasts.items[place.index];
        const Color32 kind_color = toast_kind_color(toast.kind);
        const std::uint8_t alpha = place.fade.alpha;
        const ImVec2 origin(place.x, place.y);
        const float h = place.height;

        // Full card in the kind colour; the dark panel drawn next covers all but a 12-px strip on
        // the left and a 2-px rim at top, bottom and right (12 to 298 of 300).
        painter->AddRectFilled(origin, ImVec2(origin.x + kToastWidth, origin.y + h),
                               to_imgui_with_alpha(kind_color, alpha), 8.0f);
        painter->AddRectFilled(ImVec2(origin.x + 12, origin.y + 2),
                               ImVec2(origin.x + 298, origin.y + h - 2),
                               to_imgui_with_alpha(Color32::hex(0x1E293B), alpha), 6.0f);
        // One texture per kind in its opaque colour; the fade goes on the drawn image, so the
        // icon fades with its card instead of darkening.
        if (TextureHandle icon = icon_texture(icons, pixels_per_point, toast_kind_icon(toast.kind),
                                              16, kind_color)) {
            // Centres the 16-px icon vertically: for h = 48 its top sits at origin.y + 16.
            const ImVec2 icon_min(origin.x + 24, origin.y + (h - 16) / 2);
            painter->AddImage(icon->id(), icon_min, ImVec2(icon_min.x + 16, icon_min.y + 16),
                              ImVec2(0, 0), ImVec2(1, 1), IM_COL32(255, 255, 255, alpha));
        }
        // Same inputs as the measuring pass, so the text matches the height it was laid out with;
        // the view is used before the next toast_text call reuses the buffers.
        const std::string_view text =
            toast_text(toast.message, max_height, wrapped, line_buffer, cut_buffer).text;
        if (!text.empty()) {
            // Text starts at x + 48, right of the icon (x + 24 to + 40), and 14 px down; since
            // height is text + 28, 14 px remain below it.
            painter->AddText(font, kToastFontSize, ImVec2(origin.x + 48, origin.y + 14),
                             to_imgui_with_alpha(Color32::hex(0xF8FAFC), alpha), text.data(),
                             text.data() + text.size(), kToastTextWrap);
        }
    }
    ImGui::End();
    // Pops the three style vars pushed before Begin.
    ImGui::PopStyleVar(3);
    return true;
}

}  // namespace moss
