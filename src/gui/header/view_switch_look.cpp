/*
 * Chooses the fill and the label colour of one view-switch segment from the palette and from the
 * scanning, current and hover states. It dims colours for the scan by halving every channel.
 */
#include "gui/header/view_switch_look.h"

#include <algorithm>

namespace moss {

Color32 half_opacity(Color32 color) {
    auto half = [](std::uint8_t c) {
        // For example, 255 becomes 128, 200 becomes 100, and both 1 and 0 stay as they are,
        // because the cast truncates the added 0.5.
        return static_cast<std::uint8_t>(std::min(255.0f, static_cast<float>(c) * 0.5f + 0.5f));
    };
    return Color32{half(color.r), half(color.g), half(color.b), half(color.a)};
}

SegmentLook segment_look(const Palette& palette, bool scanning, bool current, bool hovered) {
    if (scanning) {
        return SegmentLook{current ? std::optional(half_opacity(palette.accent)) : std::nullopt,
                           half_opacity(palette.text_secondary)};
    }
    if (current) {
        return SegmentLook{palette.accent,
                           palette.light ? Color32::hex(0xFFFFFF) : Color32::hex(0x0F172A)};
    }
    const Color32 label = palette.light ? palette.text_secondary : Color32::hex(0xFFFFFF);
    if (hovered) {
        return SegmentLook{palette.surface_raised, label};
    }
    return SegmentLook{std::nullopt, label};
}

}  // namespace moss
