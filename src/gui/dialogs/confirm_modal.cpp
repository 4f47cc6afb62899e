/*
 * Shows the confirmation dialog. confirm_modal checks Escape, opens the shared dialog frame and
 * draws the body: a muted, wrapped message above a Cancel and a confirm button. The result goes
 * back up through each function every frame. Undecided means the caller shows the dialog again in
 * the next frame.
 */
#include <imgui.h>

#include "gui/dialogs/dialog_frame.h"
#include "gui/dialogs/dialogs.h"
#include "gui/frame.h"
#include "gui/views.h"

namespace moss {

DialogResult confirm_modal_buttons(const Translations& texts, std::string_view confirm_label,
                                   ConfirmStyle style) {
    // The confirm button is checked last, so if both buttons report a click in one frame,
    // Confirmed wins.
    DialogResult result = DialogResult::Undecided;
    if (dialog_cancel_button(texts.text(Slot::cancel_button))) {
        result = DialogResult::Cancelled;
    }
    ImGui::SameLine(0.0f, 8.0f);
    // Danger gets the red error fill; Accent gets the accent fill.
    const Color32 fill = style == ConfirmStyle::Danger ? kDialogError : kDialogAccent;
    if (dialog_confirm_button(confirm_label, fill)) {
        result = DialogResult::Confirmed;
    }
    return result;
}

DialogResult confirm_modal_body(const Translations& texts, std::string_view message,
                                std::string_view confirm_label, ConfirmStyle style) {
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(kDialogMuted));
    // A wrap position of 0 wraps the message at the right edge of the window's content.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(message.data(), message.data() + message.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0.0f, 16.0f));
    const DialogResult result = confirm_modal_buttons(texts, confirm_label, style);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    return result;
}

DialogResult confirm_modal(const Translations& texts, Frame& frame, std::string_view title,
                           std::string_view message, std::string_view confirm_label,
                           ConfirmStyle style) {
    // Escape returns before anything is drawn, so the dialog does not appear in the frame it is
    // cancelled.
    if (frame.pressed(Key::Escape)) {
        return DialogResult::Cancelled;
    }
    begin_dialog(frame, title, kConfirmDialogWidth);
    const DialogResult result = confirm_modal_body(texts, message, confirm_label, style);
    end_dialog();
    return result;
}

}  // namespace moss
