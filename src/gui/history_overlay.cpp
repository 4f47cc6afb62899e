/*
 * Draws the history panel as a strip along the right of the window and carries out its requests.
 * show_history_overlay covers the whole work area with a transparent window. It draws the title,
 * the search box, the list and, when any entry exists, the clear footer, and keeps the frame's
 * last request in a slot. apply_history_panel_action runs that request after the window ends. A
 * delete or a clear only sets a pending state there. show_history_confirmations then shows the
 * matching modal each frame until it is decided, and makes the change. A failed change goes to a
 * toast and, while the panel is open, also to the panel's notice.
 */
#include "gui/history_overlay.h"

#include <vector>

#include <imgui.h>

#include "gui/dialogs/dialog_frame.h"
#include "gui/history_load.h"
#include "gui/history_panel/history_notice.h"
#include "gui/history_panel/history_panel.h"
#include "gui/history_texts.h"
#include "gui/item_click.h"
#include "gui/layers.h"
#include "gui/mod.h"
#include "gui/views.h"
#include "gui/widgets/painting.h"
#include "util/utf8.h"

namespace moss {
namespace {

constexpr const char* kOverlayWindow = "##history_overlay";

bool inside(ImVec2 min, ImVec2 max, ImVec2 point) {
    // Edges count as inside, so a click on the strip's border does not close the panel.
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

// A click of any button, completed this frame, at a known position outside the strip.
bool clicked_outside(ImVec2 min, ImVec2 max) {
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // An invalid pointer position never counts as a click outside.
    if (!ImGui::IsMousePosValid(&pointer) || inside(min, max, pointer)) {
        return false;
    }
    // Any mouse button counts, so a right or middle click outside also closes the panel.
    for (ImGuiMouseButton button = 0; button < ImGuiMouseButton_COUNT; ++button) {
        if (click_completed(button)) {
            return true;
        }
    }
    return false;
}

void separator_line(const Palette& palette, float left, float right, float y) {
    // The line is one pixel high and inset 16 px from each side of the strip.
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(left + 16, y), ImVec2(right - 16, y + 1),
                                              to_imgui(palette.border));
}

// The footer over the bottom of the strip; its button asks to clear the history.
void history_footer(App& app, Frame& frame, const Palette& palette, ImVec2 strip_min,
                    ImVec2 strip_max, std::optional<HistoryPanelAction>& slot) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // The footer covers the bottom kHistoryFooterHeight of the strip and has its own separator
    // along its top.
    const float top = strip_max.y - kHistoryFooterHeight;
    painter->AddRectFilled(ImVec2(strip_min.x, top), strip_max, to_imgui(palette.surface));
    separator_line(palette, strip_min.x, strip_max.x, top);
    // The button spans the strip minus 16 px on each side. It is 36 px tall and vertically centred
    // in the footer.
    const float width = strip_max.x - strip_min.x - 32;
    const ImVec2 min(strip_min.x + 16, top + (kHistoryFooterHeight - 36) / 2);
    ImGui::SetCursorScreenPos(min);
    ImGui::InvisibleButton("##clear_history", ImVec2(width, 36));
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    const ImVec2 max(min.x + width, min.y + 36);
    // Under the pointer the fill changes from danger to the stronger danger colour; the label is
    // centred in white.
    painter->AddRectFilled(min, max, to_imgui(hovered ? palette.danger_strong : palette.danger),
                           4.0f);
    const std::string_view label = current_translations(app.language).text(Slot::clear_history);
    const FontSet& fonts = frame_fonts(frame);
    const float label_width = text_width(fonts, 14, label);
    paint_text_left_middle(painter, fonts, 14,
                           ImVec2((min.x + max.x - label_width) / 2, (min.y + max.y) / 2),
                           Color32::hex(0xFFFFFF), label);
    // The click only fills the slot; the history is cleared only after the confirmation.
    if (item_clicked()) {
        slot = HistoryPanelAction{HistoryPanelAction::RequestClear{}};
    }
}

// The toast lies beneath the open panel, where the user does not look: the panel tells it too.
void refuse_history_change(App& app, std::string message) {
    // The refusal text is kept only while the panel is open, and show_history_overlay drops it
    // once the panel closes.
    if (app.history_open) {
        app.history_refusal = message;
    }
    app.toasts.push_string(std::move(message), ToastKind::Error);
}

}  // namespace

void apply_history_panel_action(App& app, const HistoryPanelAction& action, const Frame& frame) {
    // Loading closes the panel first, so the panel is gone whatever the load's outcome;
    // load_scan_from_history then fills a tab or shows an Error toast.
    if (std::holds_alternative<HistoryPanelAction::Close>(action.value)) {
        app.history_open = false;
    } else if (const auto* load = std::get_if<HistoryPanelAction::Load>(&action.value)) {
        app.history_open = false;
        load_scan_from_history(app.tabs, app.active_tab, app.history, app.toasts, load->id,
                               frame.now);
    } else if (const auto* remove = std::get_if<HistoryPanelAction::RequestDelete>(&action.value)) {
        // Delete, and clear in the final branch, only record the request;
        // show_history_confirmations asks before anything changes on disk.
        app.pending_delete = remove->id;
    } else {
        app.clear_pending = true;
    }
}

std::optional<std::string> history_unreadable_reason(const App& app) {
    // With no history, the reason is the one kept when opening failed, and that may be none. With
    // a history, the reason is a failure to read its index. Otherwise there is no reason.
    if (!app.history) {
        return app.history_failure;
    }
    if (const auto& failure = app.history->index_failure()) {
        return failure->display();
    }
    return std::nullopt;
}

std::string history_entry_name(const App& app, std::string_view id) {
    // The name is the entry's root path, passed through lossy_utf8 and then without_controls. If
    // the id is not found, or there is no history, the name is kUnknownEntryName.
    if (app.history) {
        if (const HistoryEntry* entry = app.history->find_entry(id)) {
            return without_controls(lossy_utf8(entry->root_path.native()));
        }
    }
    return std::string(kUnknownEntryName);
}

void show_history_overlay(App& app, Frame& frame) {
    if (!app.history_open) {
        // Told while the panel was open; the next look at the panel starts afresh.
        app.history_refusal.reset();
        return;
    }
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 window_min = viewport->WorkPos;
    const ImVec2 window_max(window_min.x + viewport->WorkSize.x,
                            window_min.y + viewport->WorkSize.y);
    // The strip hugs the right edge of the work area, spans its full height and is
    // history_panel_width wide.
    const float width = app.history_panel_width;
    const ImVec2 strip_min(window_max.x - width, window_min.y);
    const ImVec2 strip_max = window_max;
    // A click on a dialog above the strip (a confirmation of this panel, say) is the dialog's.
    if (clicked_outside(strip_min, strip_max) && !pointer_on_dialog()) {
        // Still drawn in this frame; gone from the next one.
        app.history_open = false;
    }

    // The entries are copied into all and shown points into that copy, so all must outlive every
    // use of shown in this frame.
    const std::vector<HistoryEntry> all =
        app.history ? app.history->entries() : std::vector<HistoryEntry>{};
    const std::vector<const HistoryEntry*> shown = matching_history_entries(all, app.history_query);
    const Palette palette = current_palette(app.installed_palette);
    std::optional<HistoryPanelAction> slot;

    // The whole window: while the overlay is open nothing under it takes the pointer.
    ImGui::SetNextWindowPos(window_min);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::Begin(kOverlayWindow, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoNavFocus | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(3);
    place_in_layer(frame, Layer::HistoryOverlay);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(strip_min, strip_max, to_imgui(palette.surface));
    painter->AddRectFilled(strip_min, ImVec2(strip_min.x + 1, strip_max.y),
                           to_imgui(palette.border));

    ImGui::SetCursorScreenPos(strip_min);
    ImGui::BeginChild("##history_strip", ImVec2(width, strip_max.y - strip_min.y), false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar |
                          ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NavFlattened);
    ImGui::Dummy(ImVec2(0, 12));
    ImGui::BeginGroup();
    history_panel_title(app, frame, slot);
    ImGui::EndGroup();
    ImGui::Dummy(ImVec2(0, 12));
    ImGui::BeginGroup();
    const Translations& texts = current_translations(app.language);
    history_search_box(frame, app.icon_textures, texts, ImVec2(width - 32, 36),
                       SearchBoxColors{palette.bg, palette.text, palette.text_muted, palette.border,
                                       palette.accent},
                       app.history_query);
    ImGui::EndGroup();
    ImGui::Dummy(ImVec2(0, 12));
    separator_line(palette, strip_min.x, strip_max.x, ImGui::GetCursorScreenPos().y);
    ImGui::Dummy(ImVec2(0, 1 + 8));
    // The footer depends on whether any entry exists, not on what the query leaves, so a search
    // with no match still offers clearing.
    const bool footer = !all.empty();
    // With the footer shown the list ends above it, so its last card can be scrolled into view.
    const float list_bottom = footer ? strip_max.y - kHistoryFooterHeight : strip_max.y;
    // The height is clamped at zero, so a window too short for the title and search box gives an
    // empty list rather than a negative size.
    const float list_height = std::max(0.0f, list_bottom - ImGui::GetCursorScreenPos().y);
    ImGui::BeginChild("##history_list", ImVec2(width, list_height), false,
                      ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NavFlattened);
    // The notice combines the reason the history cannot be read with any refusal told while the
    // panel is open.
    history_panel_list(app, frame, shown,
                       history_notice(history_unreadable_reason(app), app.history_refusal, texts),
                       slot);
    ImGui::EndChild();
    if (footer) {
        history_footer(app, frame, palette, strip_min, strip_max, slot);
    }
    ImGui::EndChild();
    ImGui::End();

    // The request is applied only after the window has ended, so a Close or a Load changes what is
    // drawn from the next frame on.
    if (slot) {
        apply_history_panel_action(app, *slot, frame);
    }
}

void show_history_confirmations(App& app, Frame& frame) {
    const Translations& texts = current_translations(app.language);
    if (app.pending_delete) {
        const std::string id = *app.pending_delete;
        // The message names the entry by its root path, or by kUnknownEntryName if the entry is no
        // longer found.
        const std::string message =
            fill_placeholder(kDeleteEntryMessage, history_entry_name(app, id));
        const DialogResult result = confirm_modal(texts, frame, kDeleteEntryTitle, message,
                                                  kDeleteEntryConfirm, ConfirmStyle::Danger);
        // Without a history, a confirmation only closes the dialog.
        if (result == DialogResult::Confirmed && app.history) {
            if (auto deleted = app.history->delete_entry(id); deleted) {
                app.toasts.push(kEntryDeleted, ToastKind::Success);
                // A success clears an earlier refusal, so the panel stops showing a failure that
                // no longer holds.
                app.history_refusal.reset();
            } else {
                refuse_history_change(app,
                                      fill_placeholder(kDeleteFailed, deleted.error().display()));
            }
        }
        // Until it is decided, the modal is asked for again each frame with the same pending id.
        if (result != DialogResult::Undecided) {
            app.pending_delete.reset();
        }
    }
    // When both a delete and a clear are pending, both modals are requested in the same frame.
    if (app.clear_pending) {
        const DialogResult result = confirm_modal(texts, frame, kClearTitle, kClearMessage,
                                                  kClearConfirm, ConfirmStyle::Danger);
        if (result == DialogResult::Confirmed && app.history) {
            if (auto cleared = app.history->clear_all(); cleared) {
                app.toasts.push(kHistoryCleared, ToastKind::Success);
                app.history_refusal.reset();
            } else {
                refuse_history_change(app,
                                      fill_placeholder(kClearFailed, cleared.error().display()));
            }
        }
        if (result != DialogResult::Undecided) {
            app.clear_pending = false;
        }
    }
}

}  // namespace moss
