// The application state of the window and its per-frame update. So far it holds the settings,
// the colours, the texture caches and the toasts; tabs and panels join it later.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <imgui.h>

#include "config/config.h"
#include "gui/frame.h"
#include "gui/icons.h"
#include "gui/palette.h"
#include "gui/texture.h"
#include "gui/toasts.h"

namespace moss {

// What the shell offers the creator once the window and its drawing context exist.
struct CreationContext {
    ImGuiStyle& style;
    TextureLoader texture_loader;
};

struct App {
    explicit App(const TextureLoader& loader) : icon_textures(loader), flag_textures(loader) {}

    Toasts toasts;
    Config config;
    Palette palette = Palette::for_theme(true);
    Theme theme = Theme::System;
    bool dark = true;
    bool system_dark = true;
    InstalledPalette installed_palette;  // the copy painters read through current_palette
    IconCache icon_textures;
    FlagCache flag_textures;
    bool theme_dirty = true;
    // The folder from the command line, waiting for the first tab to scan it.
    std::optional<std::string> start_folder;

    // One frame: installs the palette when due, paints the background, draws the toasts, asks
    // for the next repaint and copies the window geometry into the settings.
    void update(Frame& frame);

    // Writes the settings; a failure is ignored.
    void on_exit();
};

// Loads the settings, builds and installs the palette for the stored theme.
std::unique_ptr<App> create_app(CreationContext& context, std::optional<std::string> start_folder);

// The dark flag for a theme: System counts as dark while `system_dark` is set.
bool theme_is_dark(Theme theme, bool system_dark);

// Copies what the shell reported into the stored geometry; unreported rectangles keep theirs.
void copy_window_geometry(const WindowGeometry& geometry, WindowState& state);

}  // namespace moss
