/*
 * Draws the main area of the window for the active tab. The welcome page is shown when the tab has
 * no named tree root and no scan is running; otherwise there is a header strip, the view picked by
 * the tab's view mode and a status bar. Header requests go back to the caller through header_slot.
 * Welcome requests gather in a local slot, which apply_welcome_action carries out once the page is
 * drawn. A pending drive mode change is put to a modal first, and its confirmation writes
 * ModeSelected into that same slot.
 */
#include "gui/central_panel.h"

#include <string>
#include <type_traits>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "gui/history_load.h"
#include "gui/logo.h"
#include "gui/tab_records.h"
#include "gui/views.h"
#include "platform/gui/svg_raster.h"

namespace moss {
namespace {

// One border row at the top, 44 rows of surface, then one border row at the bottom.
constexpr float kHeaderStripHeight = 46.0f;
// Includes the one-row separator along its upper edge.
constexpr float kStatusBarHeight = 32.0f;
constexpr std::uint32_t kLogoSide = 128;

// Areas that never scroll; Tab and the arrows cross their edges as if they were one panel.
constexpr ImGuiWindowFlags kAreaFlags =
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
    ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NavFlattened;

// Lays the areas out by screen position. The Dummy reserves the header's rows, and the status bar
// is pinned to the bottom before the view, which then takes the rows between them.
void data_layout(App& app, Frame& frame, std::optional<HeaderAction>& header_slot) {
    const Palette& palette = app.palette;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float w = ImGui::GetContentRegionAvail().x;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float bottom = origin.y + ImGui::GetContentRegionAvail().y;
    const float y1 = origin.y + kHeaderStripHeight;

    ImGui::Dummy(ImVec2(w, kHeaderStripHeight));
    draw->AddRectFilled(ImVec2(origin.x, origin.y + 1), ImVec2(origin.x + w, origin.y + 45),
                        to_imgui(palette.surface));
    draw->AddRectFilled(origin, ImVec2(origin.x + w, origin.y + 1), to_imgui(palette.border));
    draw->AddRectFilled(ImVec2(origin.x, y1 - 1), ImVec2(origin.x + w, y1),
                        to_imgui(palette.border));

    ImGui::SetCursorScreenPos(ImVec2(origin.x + 8, origin.y + 1));
    // Inset by 8 on each side and fitted between the two border rows.
    ImGui::BeginChild("##header", ImVec2(w - 16, 44), false, kAreaFlags);
    show_header(app, frame, header_slot);
    ImGui::EndChild();

    // The status bar along the bottom, with the toolkit's separator on its upper edge.
    const float status_top = bottom - kStatusBarHeight;
    draw->AddLine(ImVec2(origin.x, status_top), ImVec2(origin.x + w, status_top),
                  ImGui::GetColorU32(ImGuiCol_Separator));
    ImGui::SetCursorScreenPos(ImVec2(origin.x, status_top + 1));
    ImGui::BeginChild("##status_bar", ImVec2(w, kStatusBarHeight - 1), false, kAreaFlags);
    show_status_bar(app, frame);
    ImGui::EndChild();

    const float view_top = y1 + 4;
    // Clamped to zero when the window is too short for the header and the status bar.
    const float view_height = std::max(0.0f, status_top - view_top);
    ImGui::SetCursorScreenPos(ImVec2(origin.x, view_top));
    ImGui::BeginChild("##tab_view", ImVec2(w, view_height), false, kAreaFlags);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    show_tab_view(app, Rect{min.x, min.y, min.x + w, min.y + view_height}, frame);
    ImGui::EndChild();
}

void welcome_layout(App& app, Frame& frame) {
    const float w = ImGui::GetContentRegionAvail().x;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(w, 1));
    ImGui::GetWindowDrawList()->AddRectFilled(origin, ImVec2(origin.x + w, origin.y + 1),
                                              to_imgui(app.palette.border));
    ensure_logo_texture(app);
    // A copy of the entries taken before drawing; it is empty when there is no history.
    const std::vector<HistoryEntry> entries =
        app.history ? app.history->entries() : std::vector<HistoryEntry>{};
    std::optional<WelcomeAction> slot;
    // Drawn before the page, so a write the page makes to the slot later in the frame replaces
    // ModeSelected.
    if (app.pending_drive_mode) {
        show_drive_type_confirmation(app, frame, slot);
    }
    ImGui::Dummy(ImVec2(0, 14));
    // What does not fit is cut off: no scroll bar, no wheel, and a control focused from the
    // keyboard below the edge does not scroll the page either.
    ImGui::SetNextWindowScroll(ImVec2(0, 0));
    ImGui::BeginChild("##welcome", ImGui::GetContentRegionAvail(), false, kAreaFlags);
    welcome_page(app, frame, slot, entries);
    ImGui::EndChild();
    if (slot) {
        apply_welcome_action(app, *slot, frame);
    }
}

}  // namespace

// The root must exist and have a non-empty name; an empty tree does not count as data.
bool tab_has_data(const TabState& tab) {
    return tab.tree.contains(tab.tree.root) && !tab.tree.node(tab.tree.root).name().empty();
}

bool shows_welcome_page(const TabState& tab) {
    // A tab that is scanning shows the data layout even before it has a tree.
    return !tab_has_data(tab) && !tab.scanning;
}

void show_central_panel(App& app, Frame& frame, std::optional<HeaderAction>& header_slot) {
    if (shows_welcome_page(app.active())) {
        welcome_layout(app, frame);
    } else {
        data_layout(app, frame, header_slot);
    }
}

void show_tab_view(App& app, Rect area, Frame& frame) {
    switch (app.active().view_mode) {
        case ViewMode::Treemap:
            treemap_view(app, area, frame);
            break;
        case ViewMode::Sunburst:
            sunburst_view(app, area, frame);
            break;
        // The Pyramid mode is drawn by the list view.
        case ViewMode::Pyramid:
            show_list_view(app, area, frame);
            break;
    }
}

void ensure_logo_texture(App& app) {
    if (app.logo_texture) {
        return;
    }
    std::optional<RgbaImage> image = svg_to_image(LOGO_SVG, kLogoSide);
    // On any failure the texture stays unset, and the next frame tries again.
    if (!image || image->width == 0 || image->height == 0 || !app.icon_textures.loader) {
        return;
    }
    app.logo_texture = app.icon_textures.loader(std::move(*image), "logo");
}

void apply_welcome_action(App& app, const WelcomeAction& action, const Frame& frame) {
    std::visit(
        [&](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, WelcomeAction::OpenFolder>) {
                app.open_folder_dialog();
            } else if constexpr (std::is_same_v<Request, WelcomeAction::ModeSelected>) {
                app.toasts.push(
                    request.mode == DriveType::HDD ? "Выбран режим HDD" : "Выбран режим SSD",
                    ToastKind::Info);
            } else if constexpr (std::is_same_v<Request, WelcomeAction::ShowHistory>) {
                app.history_open = true;
            } else if constexpr (std::is_same_v<Request, WelcomeAction::LoadHistory>) {
                // frame.now is passed to the load along with the tab list, the active tab, the
                // history and the toasts.
                load_scan_from_history(app.tabs, app.active_tab, app.history, app.toasts,
                                       request.id, frame.now);
            }
        },
        action.value);
}

void show_drive_type_confirmation(App& app, Frame& frame, std::optional<WelcomeAction>& slot) {
    // Each result other than Confirmed or Cancelled keeps the request pending, so the modal is
    // shown again next frame.
    if (!app.pending_drive_mode) {
        return;
    }
    const DriveType wanted = *app.pending_drive_mode;
    const Translations& texts = current_translations(app.language);
    const auto label = [&texts](DriveType type) {
        return texts.text(type == DriveType::HDD ? Slot::hdd_label : Slot::ssd_label);
    };
    // The placeholders are filled one after the other: first with the detected type (SSD when none
    // was detected), then with the wanted one.
    std::string message = fill_placeholder(texts.text(Slot::change_drive_type_message),
                                           label(app.detected_drive.value_or(DriveType::SSD)));
    message = fill_placeholder(message, label(wanted));
    const DialogResult result =
        confirm_modal(texts, frame, texts.text(Slot::change_drive_type_title), message,
                      texts.text(Slot::change_button), ConfirmStyle::Accent);
    if (result == DialogResult::Confirmed) {
        app.pending_drive_mode.reset();
        app.drive_mode = wanted;
        // Marks the mode as chosen by hand.
        app.drive_mode_manual = true;
        slot = WelcomeAction{WelcomeAction::ModeSelected{wanted}};
    } else if (result == DialogResult::Cancelled) {
        app.pending_drive_mode.reset();
    }
}

}  // namespace moss
