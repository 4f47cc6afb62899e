#include "gui/status_bar/skipped_popup.h"

#include <string>

#include <imgui_internal.h>

#include "gui/layers.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/value_storage.h"
#include "util/utf8.h"

namespace moss {
namespace {

// One flag for every tab: the pointer was inside the popup when it was last drawn.
const ImGuiID kPointerOverPopupId = ImHashStr("moss_status_popup_pointer_over");

constexpr Color32 kHintColor = Color32::hex(0x94A3B8);

std::string fill_every_placeholder(std::string_view text, std::string_view value) {
    std::string filled(text);
    for (std::size_t at = filled.find("{}"); at != std::string::npos;
         at = filled.find("{}", at + value.size())) {
        filled.replace(at, 2, value);
    }
    return filled;
}

// "(" + the reason's display text + ")".
std::string reason_in_parentheses(const SkipReason& reason) {
    std::string text = "(";
    text.append(reason.display());
    text.push_back(')');
    return text;
}

}  // namespace

StatusPopupIds status_popup_ids(ImGuiID row_id) {
    return StatusPopupIds{derived_id(row_id, "skipped_popup"),
                          derived_id(row_id, "skipped_popup_grace")};
}

SkippedPopupState load_status_popup_state(const ImGuiStorage& storage, StatusPopupIds ids) {
    return SkippedPopupState{stored_flag(storage, ids.popup), stored_double(storage, ids.grace),
                             stored_flag(storage, kPointerOverPopupId)};
}

void store_status_popup_state(ImGuiStorage& storage, StatusPopupIds ids,
                              const SkippedPopupState& state) {
    if (!state.open && !state.grace_deadline && !state.pointer_over_popup) {
        clear_status_popup_state(storage, ids.popup, ids.grace);
        return;
    }
    store_flag(storage, ids.popup, state.open);
    if (state.grace_deadline) {
        store_double(storage, ids.grace, *state.grace_deadline);
    } else {
        remove_double(storage, ids.grace);
    }
    store_flag(storage, kPointerOverPopupId, state.pointer_over_popup);
}

void set_status_popup_grace(ImGuiStorage& storage, ImGuiID grace_id, double now) {
    store_double(storage, grace_id, now + kStatusPopupGraceSeconds);
}

void clear_status_popup_state(ImGuiStorage& storage, ImGuiID popup_id, ImGuiID grace_id) {
    remove_flag(storage, popup_id);
    remove_double(storage, grace_id);
    remove_flag(storage, kPointerOverPopupId);
}

void skipped_entries_popup_for_count(Frame& frame, ImGuiStorage& storage, ImGuiID row_id,
                                     const Translations& texts, const StatusColors& colors,
                                     const std::vector<SkippedEntry>& skipped) {
    const StatusPopupIds ids = status_popup_ids(row_id);
    const ImRect label(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    const bool hovered = ImGui::IsItemHovered();
    const SkippedPopupStep step =
        step_skipped_popup(load_status_popup_state(storage, ids), hovered, ImGui::GetTime());
    store_status_popup_state(storage, ids, step.state);
    // Opened or closed now: the next frame shows it, and must come without input.
    if (step.repaint || step.state.open != step.draw) {
        frame.repaint.request_now();
    }
    if (!step.draw) {
        return;
    }
    // A plain window rather than a toolkit popup, which would block hovering everywhere else.
    const std::string name = "##skipped_popup_" + std::to_string(ids.popup);
    ImVec2 anchor(label.Min.x, label.Min.y - 2.0f);
    if (const ImGuiWindow* last = ImGui::FindWindowByName(name.c_str())) {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        anchor.x = ImMax(0.0f, ImMin(anchor.x, display.x - last->Size.x));
        anchor.y = ImMax(last->Size.y, anchor.y);
    }
    ImGui::SetNextWindowPos(anchor, ImGuiCond_Always, ImVec2(0.0f, 1.0f));
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, style.Colors[ImGuiCol_PopupBg]);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, style.PopupRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, style.PopupBorderSize);
    // The panels around push no margin; a popup keeps the usual one.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, kPopupMargin);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove);
    place_in_layer(frame, Layer::Popups);
    repaint_if_appearing(frame);
    skipped_entries_popup(*frame.fonts, texts, colors, skipped);
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect area(window->Pos,
                      ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y));
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    const bool inside = ImGui::IsMousePosValid(&mouse) && mouse.x >= area.Min.x &&
                        mouse.x <= area.Max.x && mouse.y >= area.Min.y && mouse.y <= area.Max.y;
    if (step.state.open) {
        store_flag(storage, kPointerOverPopupId, inside);
    }
}

void skipped_entries_popup(const FontSet& fonts, const Translations& texts,
                           const StatusColors& colors, const std::vector<SkippedEntry>& skipped) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 4.0f));
    colored_label(fonts, 12.0f, colors.text, texts.text(Slot::skipped_folders), true);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    // Shrinks to its content up to 240 px, at least the toolkit's usual 64 × 64.
    const float row_height = ImGui::GetFrameHeight();
    const float content_height = static_cast<float>(skipped.size()) * (row_height + 4.0f);
    float content_width = 64.0f;
    for (const SkippedEntry& entry : skipped) {
        const float width =
            text_width(fonts, 11.0f, without_controls(entry.name)) + 8.0f +
            text_width(fonts, 10.0f, without_controls(reason_in_parentheses(entry.reason)));
        content_width = ImMax(content_width, width);
    }
    const ImVec2 size(content_width + ImGui::GetStyle().ScrollbarSize,
                      ImClamp(content_height, 64.0f, 240.0f));
    ImGui::BeginChild("##skipped_list", size, false);
    skipped_entries_list(fonts, skipped, colors);
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

void skipped_entries_list(const FontSet& fonts, const std::vector<SkippedEntry>& skipped,
                          const StatusColors& colors) {
    const float row_height = ImGui::GetFrameHeight();
    for (const SkippedEntry& entry : skipped) {
        const float top = ImGui::GetCursorPosY();
        ImGui::SetCursorPosY(top + (row_height - ImGui::GetTextLineHeight()) / 2);
        skipped_entry_row(fonts, entry, colors);
        ImGui::SetCursorPosY(ImMax(ImGui::GetCursorPosY(), top + row_height));
    }
}

void skipped_entry_row(const FontSet& fonts, const SkippedEntry& entry,
                       const StatusColors& colors) {
    // Both come from a saved file and are shown on one line.
    colored_label(fonts, 11.0f, colors.text_secondary, without_controls(entry.name));
    ImGui::SameLine();
    colored_label(fonts, 10.0f, colors.text_muted,
                  without_controls(reason_in_parentheses(entry.reason)));
}

void status_tooltip_body(const FontSet& fonts, std::string_view label,
                         const std::optional<std::string>& hint_value,
                         std::string_view hint_template) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2.0f));
    ImGui::PushFont(font_at(fonts, 12.0f));
    ImGui::TextUnformatted(label.data(), label.data() + label.size());
    ImGui::PopFont();
    if (hint_value) {
        colored_label(fonts, 12.0f, kHintColor, fill_every_placeholder(hint_template, *hint_value));
    }
    ImGui::PopStyleVar();
}

}  // namespace moss
