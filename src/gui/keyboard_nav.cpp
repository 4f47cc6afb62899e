#include "gui/keyboard_nav.h"

#include <imgui_internal.h>

#include "gui/focus_mark.h"
#include "gui/frame.h"

namespace moss {

void turn_on_keyboard_navigation(ImGuiIO& io) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
}

namespace {

bool navigation_key_pressed() {
    for (const ImGuiKey key : {ImGuiKey_Tab, ImGuiKey_LeftArrow, ImGuiKey_RightArrow,
                               ImGuiKey_UpArrow, ImGuiKey_DownArrow}) {
        if (ImGui::IsKeyPressedMap(key)) {
            return true;
        }
    }
    return false;
}

void paint_focus_mark(ImDrawList* painter, const Rect& mark, const FocusMarkColors& colors) {
    const float ring = kFocusMarkThickness / 2;
    painter->AddRect(ImVec2(mark.min_x + ring, mark.min_y + ring),
                     ImVec2(mark.max_x - ring, mark.max_y - ring), to_imgui(colors.ring),
                     kFocusMarkRounding, 0, kFocusMarkThickness);
    const float line = kFocusMarkThickness + kFocusMarkGap / 2;
    painter->AddRect(ImVec2(mark.min_x + line, mark.min_y + line),
                     ImVec2(mark.max_x - line, mark.max_y - line), to_imgui(colors.line),
                     kFocusMarkRounding - kFocusMarkThickness / 2, 0, kFocusMarkGap);
}

}  // namespace

void steer_keyboard_focus(Frame& frame, KeyboardFocus& focus) {
    ImGuiContext& g = *GImGui;
    // The toolkit hands the focus of a window that is gone to another window but keeps the gone
    // control as the place Tab moves on from: no control follows it, so Tab reached none.
    const ImGuiWindow* held = focus.window != 0 ? ImGui::FindWindowByID(focus.window) : nullptr;
    if (held != nullptr && !held->WasActive && g.NavWindow != nullptr) {
        ImGui::SetNavID(0, ImGuiNavLayer_Main, 0, ImRect());
    }
    focus.window = g.NavWindow != nullptr ? g.NavWindow->ID : 0;
    // The toolkit moves the focus a frame after the key, so the key is remembered until then.
    if (g.NavDisableHighlight) {
        focus.earned = false;
    }
    if (navigation_key_pressed()) {
        focus.earned = true;
    }
    if (!focus.earned && !g.NavDisableHighlight) {
        g.NavDisableHighlight = true;
        // The toolkit also stopped the pointer's hover until the pointer moves.
        g.NavDisableMouseHover = false;
    }
    if (g.NavMoveSubmitted && (g.NavMoveFlags & ImGuiNavMoveFlags_Tabbing) != 0 &&
        (g.NavMoveFlags & ImGuiNavMoveFlags_FocusApi) == 0) {
        // Counted like a focus request, every control is a stop, not only text fields.
        g.NavMoveFlags |= ImGuiNavMoveFlags_FocusApi;
        // The toolkit starts from the first control unless a text field is being edited; a
        // visible focus on a control moves on from there instead. A hidden one (after a click, or
        // the one a window gives itself when it opens) starts from the first control.
        if (g.NavTabbingDir == 0 && g.NavId != 0 && !g.NavDisableHighlight) {
            g.NavTabbingDir = +1;
        }
    }
    // Ctrl+Tab would step between windows, but every window here stays out of that: the toolkit
    // would only dim the screen around an empty list while Ctrl is held.
    if (g.NavWindowingTarget != nullptr) {
        g.NavWindowingTarget = nullptr;
        g.NavWindowingTargetAnim = nullptr;
        g.NavWindowingHighlightAlpha = 0.0f;
        g.NavWindowingTimer = 0.0f;
    }
    const ImGuiIO& io = g.IO;
    const bool enter = ImGui::IsKeyPressedMap(ImGuiKey_Enter, false) ||
                       ImGui::IsKeyPressedMap(ImGuiKey_KeyPadEnter, false);
    const bool navigable =
        g.NavWindow != nullptr && (g.NavWindow->Flags & ImGuiWindowFlags_NoNavInputs) == 0;
    if (enter && !io.KeyCtrl && !io.KeyAlt && navigable && g.NavId != 0 && !g.NavDisableHighlight &&
        g.ActiveId == 0) {
        ImGui::ActivateItem(g.NavId);
        frame.repaint.request_now();
    }
    focus.control = g.NavId;
}

FocusMarkColors focus_mark_colors(const Palette& palette) {
    return FocusMarkColors{palette.text, palette.bg};
}

void finish_keyboard_focus(KeyboardFocus& focus, const Palette& palette) {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* window = g.NavWindow;
    if (g.NavId == 0 || window == nullptr) {
        return;
    }
    // A focus that moved during the frame (a popup that closed handed it back) was not looked
    // for in all of it; the next frame judges it.
    const bool held_all_frame = g.NavId == focus.control && window->ID == focus.window;
    if (!g.NavIdIsAlive) {
        if (held_all_frame) {
            ImGui::SetNavID(0, g.NavLayer, 0, ImRect());
        }
        return;
    }
    if (g.NavDisableHighlight) {
        return;
    }
    const ImRect control = ImGui::WindowRectRelToAbs(window, window->NavRectRel[g.NavLayer]);
    const ImRect& seen = window->InnerClipRect;
    const std::optional<Rect> mark =
        focus_mark_rect(Rect{control.Min.x, control.Min.y, control.Max.x, control.Max.y},
                        Rect{seen.Min.x, seen.Min.y, seen.Max.x, seen.Max.y});
    if (!mark) {
        return;
    }
    ImDrawList* painter = window->DrawList;
    painter->PushClipRect(seen.Min, seen.Max);
    paint_focus_mark(painter, *mark, focus_mark_colors(palette));
    painter->PopClipRect();
}

}  // namespace moss
