#include "gui/mod.h"

#include <algorithm>
#include <chrono>

#include "gui/central_panel.h"
#include "gui/dialog_state.h"
#include "gui/folder_picker.h"
#include "gui/font_texture_notice.h"
#include "gui/header_actions.h"
#include "gui/history_open.h"
#include "gui/intake.h"
#include "gui/key_takers.h"
#include "gui/keyboard_nav.h"
#include "gui/layers.h"
#include "gui/scan_finish.h"
#include "gui/shortcuts.h"
#include "gui/tab_bar_actions.h"
#include "gui/tab_strip.h"
#include "gui/toast_view.h"
#include "gui/views.h"
#include "gui/window_changes.h"
#include "i18n/detect.h"
#include "platform/wall_clock.h"

namespace moss {
namespace {

constexpr auto kScanRepaint = std::chrono::milliseconds(100);

// Panels sit at the bottom of the stack and never rise above popups when clicked. The keyboard
// moves within the panel the user works in; Ctrl+Tab does not step between panels.
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus |
    ImGuiWindowFlags_NoScrollWithMouse;

void begin_panel(const char* name, ImVec2 position, ImVec2 size, Color32 fill, bool filled) {
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(fill));
    ImGui::Begin(name, nullptr, kPanelFlags | (filled ? 0 : ImGuiWindowFlags_NoBackground));
}

void end_panel() {
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

void apply_shortcuts(App& app, Frame& frame, std::optional<TabBarAction>& tab_bar) {
    ShortcutContext context;
    context.tab_count = app.tabs.size();
    context.active_tab = app.active_tab;
    context.has_root_path = app.active().root_path.has_value();
    // The Escape that closes a dialog, the filter editor or a menu, and a Backspace typed into a
    // field, do only that. A drive-type question waiting in a tab that shows data is not on
    // screen and takes nothing.
    context.back_keys_taken = back_keys_taken(app);
    const ShortcutEffects effects = read_shortcuts(frame.key_presses, context);
    TabState& tab = app.active();
    if (effects.go_back) {
        tab.go_back(frame.now);
    }
    if (effects.toggle_history) {
        app.history_open = !app.history_open;
    }
    if (effects.rescan && tab.root_path) {
        tab.start_scan(*tab.root_path, frame.now, frame.wall_now);
        app.toasts.push("Пересканирование...", ToastKind::Info);
    }
    app.active_tab = std::min(effects.active_tab, app.tabs.size() - 1);
    if (effects.tab_bar) {
        tab_bar = effects.tab_bar;
    }
}

// Tabs made since the last frame get their serial before anything of theirs is drawn.
void number_new_tabs(App& app) {
    for (TabState& tab : app.tabs) {
        if (tab.serial == 0) {
            tab.serial = app.next_tab_serial++;
        }
    }
}

// A tab out of sight keeps no hover: shown again, its cells follow the pointer from the first
// frame instead of fading out a highlight from long before.
void forget_hover_of_hidden_tabs(App& app) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        TabState& tab = app.tabs[i];
        if (i == app.active_tab) {
            continue;
        }
        tab.treemap_hover.reset();
        tab.sunburst_hover.reset();
        // Every frame: clearing an empty map would still wipe all its buckets.
        if (!tab.hover_states.empty()) {
            tab.hover_states.clear();
        }
    }
}

void request_repaint(const App& app, bool toasts_remain, Frame& frame) {
    const bool any_scanning = std::any_of(app.tabs.begin(), app.tabs.end(),
                                          [](const TabState& tab) { return tab.scanning; });
    if (app.active().scanning) {
        frame.repaint.request_after(kScanRepaint);
    } else if (toasts_remain || app.history_open) {
        frame.repaint.request_now();
    } else if (any_scanning) {
        // Background scans keep draining, so that their events do not pile up in memory.
        frame.repaint.request_after(kScanRepaint);
    }
}

// A frame that opened or closed a window or a tab painted part of it the old way: a new window
// draws from its second frame and takes the pointer's hover only in its third, and the tab strip
// was drawn before the tab changed. Frames go on until the toolkit has settled.
void request_settling_frame(App& app, std::size_t tabs_before, std::size_t active_before,
                            Frame& frame) {
    const bool unsettled = toolkit_windows_unsettled(app.window_settling);
    if (unsettled || app.tabs.size() != tabs_before || app.active_tab != active_before) {
        frame.repaint.request_now();
    }
}

}  // namespace

bool theme_is_dark(Theme theme, bool system_dark) {
    switch (theme) {
        case Theme::Light:
            return false;
        case Theme::Dark:
            return true;
        case Theme::System:
            break;
    }
    return system_dark;
}

void copy_window_geometry(const WindowGeometry& geometry, WindowState& state) {
    if (geometry.outer_position) {
        state.x = geometry.outer_position->x;
        state.y = geometry.outer_position->y;
    }
    if (geometry.inner_size) {
        state.width = geometry.inner_size->x;
        state.height = geometry.inner_size->y;
    }
    state.fullscreen = geometry.fullscreen;
    state.maximized = geometry.maximized;
}

std::unique_ptr<App> create_app(CreationContext& context,
                                std::optional<std::filesystem::path> start_folder) {
    auto app = std::make_unique<App>(context.texture_loader);
    app->config = Config::load();
    app->theme = app->config.theme;
    app->system_dark = true;
    app->dark = theme_is_dark(app->theme, app->system_dark);
    app->palette = Palette::for_theme(app->dark);
    apply_palette(app->palette, app->dark, context.style, app->installed_palette);
    turn_on_keyboard_navigation(ImGui::GetIO());
    // A detected language is used but not stored, so the next start detects again.
    const Language language = app->config.language.value_or(detect_system_language());
    set_language(app->language, language_to_byte(language));

    const Instant now = Clock::now();
    app->tabs.emplace_back(now);
    app->tabs.back().stopped_scans = app->stopped_scans;
    if (start_folder) {
        receive_start_folder(*app, std::move(*start_folder), now, wall_clock_now());
    }
    app->drop_zone_clock = now;
    app->history = open_history(app->history_failure);
    app->list_scroll_time = Clock::now();
    app->wake_ui = context.wake_ui;
    app->folder_dialog = context.folder_dialog;
    return app;
}

void App::update(Frame& frame) {
    const bool was_scanning = active().scanning;
    const std::size_t tabs_before = tabs.size();
    const std::size_t active_before = active_tab;
    // The creator marks the theme for the first frame only.
    const bool first_frame = theme_dirty;
    steer_keyboard_focus(frame, keyboard_focus);
    // Toasts pushed since the last frame began are seen from this one on, for their whole time.
    toasts.start_new(frame.now);

    // 1. The palette once more at the first frame.
    if (theme_dirty) {
        apply_palette(palette, dark, ImGui::GetStyle(), installed_palette);
        theme_dirty = false;
    }
    // 2. Scan events of every scanning tab.
    bool events_waiting = false;
    for (TabState& tab : tabs) {
        events_waiting = drain_tab_events(tab, frame.now) || events_waiting;
    }
    // 3. The active tab's finished scan, or what could not be done at start.
    report_finished_scan(*this, was_scanning);
    announce_start_folder_error(*this, first_frame, frame);
    announce_history_failure(*this, first_frame, frame);
    announce_font_texture_refusal(*this, frame);
    // 4. and 5. Folders from the picker and from a drop.
    take_picked_folder(*this, frame);
    take_dropped_folder(*this, frame);
    // 6. Shortcuts.
    std::optional<TabBarAction> tab_bar;
    apply_shortcuts(*this, frame, tab_bar);

    // 7. The tab strip, then its request.
    frame.panels_covered = panels_covered(*this);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 origin = viewport->WorkPos;
    const ImVec2 size = viewport->WorkSize;
    begin_panel("##tab_strip", origin, ImVec2(size.x, kTabStripHeight), palette.bg_deep, false);
    show_tab_strip(*this, frame, tab_bar);
    end_panel();
    if (tab_bar) {
        apply_tab_bar_action(*this, *tab_bar, frame.now);
    }

    // 8. The central panel, then 9. the header's request.
    number_new_tabs(*this);
    frame.panels_covered = panels_covered(*this);
    std::optional<HeaderAction> header;
    begin_panel("##central", ImVec2(origin.x, origin.y + kTabStripHeight),
                ImVec2(size.x, std::max(0.0f, size.y - kTabStripHeight)), palette.bg, true);
    show_central_panel(*this, frame, header);
    end_panel();
    if (header) {
        apply_header_action(*this, *header, frame);
    }

    // 10. to 12. The rename dialog, the history overlay and its confirmations.
    show_rename(*this, frame);
    show_history_overlay(*this, frame);
    show_history_confirmations(*this, frame);

    // 13. Toasts.
    const ImVec2 max(origin.x + size.x, origin.y + size.y);
    const bool toasts_remain = draw_toasts(toasts, frame, origin, max, icon_textures);
    finish_keyboard_focus(keyboard_focus, palette);

    // 14. The next repaint, 15. the window geometry.
    request_repaint(*this, toasts_remain, frame);
    request_settling_frame(*this, tabs_before, active_before, frame);
    if (events_waiting) {
        // A channel still holds events after this frame's share: take the next share at once
        // instead of after the scan's 100 ms, or the window falls behind a fast scan.
        frame.repaint.request_now();
    }
    copy_window_geometry(frame.geometry, config.window_state);
    forget_hover_of_hidden_tabs(*this);
    apply_layers(frame);
    // Names that came in this frame (scans, history, renames), for the fonts.
    note_shown_names(glyph_needs, tabs, history);
    frame.new_name_chars = glyph_needs.take_new();
}

void App::open_folder_dialog() {
    if (folder_picker) {
        return;
    }
    folder_picker = start_folder_picker(folder_dialog, wake_ui);
}

void App::on_exit() {
    (void)config.save();
}

}  // namespace moss
