// The application state of the window and its per-frame update.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "config/config.h"
#include "gui/actions.h"
#include "gui/frame.h"
#include "gui/glyph_needs.h"
#include "gui/icons.h"
#include "gui/keyboard_nav.h"
#include "gui/node_actions.h"
#include "gui/palette.h"
#include "gui/state.h"
#include "gui/sunburst/legend_model.h"
#include "gui/tabs.h"
#include "gui/texture.h"
#include "gui/toasts.h"
#include "gui/window_changes.h"
#include "history/history_manager.h"
#include "i18n/translations.h"
#include "platform/gui/folder_dialog.h"
#include "scanner/scan_types.h"

namespace moss {

// The folder picker's answer: a folder, a cancel, or no picker that could be started.
using PickedFolder = PickerRun;
// Runs a folder picker to its end on the calling thread.
using FolderDialog = std::function<PickedFolder()>;

// What the shell offers the creator once the window and its drawing context exist.
struct CreationContext {
    ImGuiStyle& style;
    TextureLoader texture_loader;
    // Asks the shell for a frame; callable from any thread, also after the window is gone.
    std::function<void()> wake_ui = [] {};
    // The native folder picker; tests hand in their own.
    FolderDialog folder_dialog = {};
};

struct App {
    explicit App(const TextureLoader& loader) : icon_textures(loader), flag_textures(loader) {}

    TextureHandle logo_texture;  // null until the welcome page first shows it
    // Outlives the tabs: their scans' workers are joined by the time the app is gone.
    std::shared_ptr<StoppedScans> stopped_scans = std::make_shared<StoppedScans>();
    std::vector<TabState> tabs;  // never empty, at most kMaxTabs
    std::size_t active_tab = 0;
    Toasts toasts;
    std::string history_query;
    std::optional<std::string> hovered_history_entry;
    float history_panel_width = 400.0f;
    bool history_open = false;
    std::optional<HistoryManager> history;  // none for the whole run when it could not be opened
    std::optional<std::string> pending_delete;
    Instant drop_zone_clock;
    DriveType drive_mode = DriveType::SSD;
    bool drive_mode_manual = false;
    std::optional<DriveType> detected_drive;
    std::optional<DriveType> pending_drive_mode;
    Instant list_scroll_time;
    Config config;
    Palette palette = Palette::for_theme(true);
    Theme theme = Theme::System;
    bool dark = true;
    bool system_dark = true;
    std::optional<std::future<PickedFolder>> folder_picker;  // at most one picker open
    IconCache icon_textures;
    FlagCache flag_textures;
    bool clear_pending = false;
    bool theme_dirty = true;
    std::uint64_t next_tab_serial = 1;
    // Why the folder given at start could not be scanned, until a toast shows it.
    std::optional<std::string> start_folder_error;
    // Why the history could not be opened: it stays off for the run, and the panel says why.
    std::optional<std::string> history_failure;
    // The failure above was shown in a toast: it is told once a run.
    bool history_failure_told = false;
    // The last delete or clear of the history that failed, shown in the panel until it closes.
    std::optional<std::string> history_refusal;
    // The driver's refusal of a larger font texture was shown: it is told once a run.
    bool font_texture_refusal_told = false;

    // Beside the fields above: the copy of the palette painters read through current_palette,
    // the interface language, the picker to run and the shell's wake-up.
    InstalledPalette installed_palette;
    LanguageState language;
    FolderDialog folder_dialog;
    std::function<void()> wake_ui = [] {};
    // Clipboard, file manager and trash for the context menu; tests stand in for them.
    DesktopServices desktop = system_desktop();
    // The sunburst legend's rows of this frame, kept so that their buffer is reused.
    std::vector<LegendItem> legend_items;
    // The characters of names seen so far, for the glyphs the fonts are to take.
    GlyphNeeds glyph_needs;
    // The toolkit's windows as the last frame left them: frames go on until they settle.
    WindowSettling window_settling;
    KeyboardFocus keyboard_focus;
    // Writes the settings file (the legend does it on every size change); tests count instead.
    std::function<void(const Config&)> save_config = [](const Config& config) {
        (void)config.save();
    };

    TabState& active() { return tabs[active_tab]; }
    const TabState& active() const { return tabs[active_tab]; }

    // One frame, in the fixed order of its fifteen steps.
    void update(Frame& frame);

    // Starts the folder picker on its own thread unless one is open already.
    void open_folder_dialog();

    // Writes the settings; a failure is ignored.
    void on_exit();
};

// Loads the settings, installs the palette, sets the language, makes the first tab (scanning the
// start folder as SSD when one is given; a start path that is no folder is announced as an
// error) and opens the history (a history that cannot be opened is told in a toast and stays
// off). Turns on keyboard navigation. Never fails.
std::unique_ptr<App> create_app(CreationContext& context,
                                std::optional<std::filesystem::path> start_folder);

// The dark flag for a theme: System counts as dark while `system_dark` is set.
bool theme_is_dark(Theme theme, bool system_dark);

// Copies what the shell reported into the stored geometry; unreported rectangles keep theirs.
void copy_window_geometry(const WindowGeometry& geometry, WindowState& state);

}  // namespace moss
