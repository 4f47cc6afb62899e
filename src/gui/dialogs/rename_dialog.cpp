#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "gui/dialogs/dialog_frame.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/rename_name.h"
#include "gui/frame.h"
#include "gui/views.h"

namespace moss {
namespace {

// The toolkit keeps one edit state (caret, selection, undo), for the field edited last, and
// takes it up again when that field is activated anew. Dropped here, so that the field's next
// activation starts afresh and, being focused by code, selects the whole text.
void forget_edit_state(ImGuiID field) {
    ImGuiContext& g = *GImGui;
    if (g.ActiveId == field) {
        ImGui::ClearActiveID();
    }
    if (g.InputTextState.ID == field) {
        g.InputTextState.ID = 0;
    }
}

}  // namespace

DialogResult rename_name_row(Frame& frame, std::string& name, RenameField field) {
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(kDialogMuted));
    ImGui::TextUnformatted(kRenameLabel.data(), kRenameLabel.data() + kRenameLabel.size());
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kRenameFieldWidth);
    ImGui::PushID(reinterpret_cast<const char*>(&field.owner),
                  reinterpret_cast<const char*>(&field.owner) + sizeof field.owner);
    const ImGuiID id = ImGui::GetID("##rename_name");
    if (field.opening) {
        forget_edit_state(id);
    }
    // Focusing a field that is being edited would put its cursor back every frame. A click
    // elsewhere unfocuses the dialog's window too, and the toolkit only focuses a field inside
    // the focused window.
    if (ImGui::GetActiveID() != id) {
        ImGui::SetWindowFocus();
        ImGui::SetKeyboardFocusHere();
    }
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, IM_COL32(0, 0, 0, 0));
    ImGui::InputText("##rename_name", &name);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    ImGui::PopID();
    // Enter comes from the frame's key list: the toolkit samples keys once per frame and can
    // miss a short press.
    return frame.pressed(Key::Enter) ? DialogResult::Confirmed : DialogResult::Undecided;
}

DialogResult rename_dialog_buttons(const Translations& texts) {
    DialogResult result = DialogResult::Undecided;
    if (dialog_cancel_button(texts.text(Slot::cancel_button))) {
        result = DialogResult::Cancelled;
    }
    ImGui::SameLine(0.0f, 8.0f);
    if (dialog_confirm_button(kRenameTitle, kDialogAccent)) {
        result = DialogResult::Confirmed;
    }
    return result;
}

DialogResult rename_dialog_body(const Translations& texts, Frame& frame, std::string& name,
                                RenameField field) {
    DialogResult result = rename_name_row(frame, name, field);
    const auto problem = rename_name_problem(name);
    if (problem) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(kDialogError));
        ImGui::TextUnformatted(problem->data(), problem->data() + problem->size());
        ImGui::PopStyleColor();
    }
    ImGui::Dummy(ImVec2(0.0f, 12.0f));
    result = later_decision(result, rename_dialog_buttons(texts));
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    if (result == DialogResult::Confirmed && problem) {
        return DialogResult::Undecided;
    }
    return result;
}

DialogResult rename_dialog(const Translations& texts, Frame& frame, std::string& name,
                           RenameField field) {
    if (frame.pressed(Key::Escape)) {
        return DialogResult::Cancelled;
    }
    begin_dialog(frame, kRenameTitle, kRenameDialogWidth);
    const DialogResult result = rename_dialog_body(texts, frame, name, field);
    end_dialog();
    return result;
}

}  // namespace moss
