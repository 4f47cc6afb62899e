// The two colour sets of the window, how they become the toolkit's style, and the colour
// arithmetic that painters share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <imgui.h>

#include "gui/color.h"

namespace moss {

inline constexpr std::size_t kPaletteColorCount = 28;

// The 28 colours in their numbered order, then whether this is the light set.
struct Palette {
    Color32 bg;              // 0: panel background
    Color32 surface;         // 1: window fill, text fields, resting widgets
    Color32 surface_raised;  // 2: hovered widgets, faint background
    Color32 surface_hover;   // 3: pressed widgets
    Color32 bg_deep;         // 4: tab strip
    Color32 panel;           // 5: active tab
    Color32 panel_alt;       // 6: inactive tab
    Color32 control;         // 7: hovered inactive tab
    Color32 text;            // 8: primary text
    Color32 text_secondary;  // 9
    Color32 text_muted;      // 10
    Color32 border;          // 11
    Color32 border_subtle;   // 12
    Color32 accent;          // 13
    Color32 accent_strong;   // 14
    Color32 accent_bright;   // 15: links
    Color32 success;         // 16
    Color32 warning;         // 17
    Color32 danger;          // 18
    Color32 danger_strong;   // 19
    Color32 blue_strong;     // 20
    Color32 orange;          // 21
    Color32 purple;          // 22
    Color32 pink;            // 23
    Color32 blue;            // 24
    Color32 teal;            // 25
    Color32 yellow;          // 26
    Color32 text_faint;      // 27
    bool light = false;

    // The dark set when `dark`, else the light set (with `light` true).
    static Palette for_theme(bool dark);

    // Colour by its number; index must be below kPaletteColorCount.
    Color32 at(std::size_t index) const;

    friend bool operator==(const Palette&, const Palette&) = default;
};

// The copy of the palette that painters read back while drawing. It lives in the application
// state (the toolkit has no typed per-context store) and is filled only by `apply_palette`.
struct InstalledPalette {
    std::optional<Palette> palette;
};

// The installed palette, or the dark set when none has been applied yet.
Palette current_palette(const InstalledPalette& installed);

// Builds the toolkit style from the dark or light base visuals with the palette's colours,
// installs it in `style`, and stores a copy of the palette in `installed`.
void apply_palette(const Palette& palette, bool dark, ImGuiStyle& style,
                   InstalledPalette& installed);

// Moves a toward b by t (clamped to 0..1); a's alpha moves toward opaque, b's is ignored.
Color32 lerp_color(Color32 a, Color32 b, float t);

enum class ColorCategory : std::uint8_t {
    Video,
    Audio,
    Image,
    Document,
    Archive,
    Code,
    System,
    Executable,
    Directory,
    Other,
};

// The class's fixed colour, the same in both themes.
Color32 color_category_color(ColorCategory category);

// Folders are Directory; files are classed by their lower-cased last extension.
ColorCategory file_color_category(std::string_view name, bool is_folder);

// The five colours of a shaded treemap cell.
struct CushionColors {
    Color32 top_left;
    Color32 top_right;
    Color32 bottom_right;
    Color32 bottom_left;
    Color32 outline;
};

CushionColors cushion_colors(Color32 base);

// Paints one treemap cell: flat below 20 points on either side, otherwise a shaded quad lit from
// the top left with a 1-point outline inside its edge.
void paint_cushion_rect(ImDrawList* painter, ImVec2 min, ImVec2 max, Color32 base);

}  // namespace moss
