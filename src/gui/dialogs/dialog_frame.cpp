#include "gui/dialogs/dialog_frame.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "gui/frame.h"
#include "gui/item_click.h"
#include "gui/layers.h"

namespace moss {
namespace {

constexpr const char* kBackdropName = "##dialog_backdrop";
// Ends the name of every dialog's window; the title comes before it.
constexpr std::string_view kDialogNameEnd = "##moss_dialog";
constexpr float kButtonRounding = 4.0f;

void paint_backdrop(Frame& frame) {
    // Two dialogs may show in one frame; a second coat would darken the window further.
    if (ImGuiWindow* existing = ImGui::FindWindowByName(kBackdropName);
        existing != nullptr && existing->LastFrameActive == ImGui::GetFrameCount()) {
        return;
    }
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // Paint only: the interface below keeps the pointer outside the dialog.
    ImGui::Begin(kBackdropName, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoBackground);
    place_in_layer(frame, Layer::Dialogs);
    const ImVec2 max(viewport->WorkPos.x + viewport->WorkSize.x,
                     viewport->WorkPos.y + viewport->WorkSize.y);
    ImGui::GetWindowDrawList()->AddRectFilled(viewport->WorkPos, max, IM_COL32(0, 0, 0, 180));
    ImGui::End();
    ImGui::PopStyleVar(2);
}

// Lays out a button of at least 80 × 28 around its label and reports a click.
bool dialog_button(std::string_view label, Color32 text, Color32 fill, const Color32* border) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const char* begin = label.data();
    const char* end = begin + label.size();
    const ImVec2 text_size = ImGui::CalcTextSize(begin, end);
    const ImVec2 size(std::max(kButtonMinWidth, text_size.x + 2 * style.FramePadding.x),
                      std::max(kButtonMinHeight, text_size.y + 2 * style.FramePadding.y));
    ImGui::PushID(begin, end);
    ImGui::InvisibleButton("##button", size);
    ImGui::PopID();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(min, max, to_imgui(fill), kButtonRounding);
    if (border != nullptr) {
        // Inside the button's rectangle.
        painter->AddRect(ImVec2(min.x + 0.5f, min.y + 0.5f), ImVec2(max.x - 0.5f, max.y - 0.5f),
                         to_imgui(*border), kButtonRounding, 0, 1.0f);
    }
    painter->AddText(ImVec2(min.x + (size.x - text_size.x) / 2, min.y + (size.y - text_size.y) / 2),
                     to_imgui(text), begin, end);
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    return item_clicked();
}

}  // namespace

void begin_dialog(Frame& frame, std::string_view title, float width) {
    paint_backdrop(frame);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetWorkCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // Height 0: the window fits its content on that axis.
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f), ImGuiCond_Always);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(kDialogFill));
    // The title is the window's label; the id part keeps titles from clashing with other windows.
    const std::string name = std::string(title) + std::string(kDialogNameEnd);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    ImGui::PopStyleColor();
    place_in_layer(frame, Layer::Dialogs);
}

void end_dialog() {
    ImGui::End();
}

bool pointer_on_dialog() {
    const ImGuiWindow* hovered = GImGui->HoveredWindow;
    return hovered != nullptr &&
           std::string_view(hovered->RootWindow->Name).ends_with(kDialogNameEnd);
}

bool dialog_cancel_button(std::string_view label) {
    return dialog_button(label, kCancelText, kDialogFill, &kCancelBorder);
}

bool dialog_confirm_button(std::string_view label, Color32 fill) {
    return dialog_button(label, Color32::hex(0xFFFFFF), fill, nullptr);
}

}  // namespace moss
