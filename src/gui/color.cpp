/*
 * Converts between the premultiplied Color32 and the straight-alpha colours the toolkit draws
 * with, rounding each channel to the nearest integer in both directions.
 */
#include "gui/color.h"

#include <cmath>

namespace moss {

namespace {

std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) {
    // Scales a channel by alpha/255 and rounds: c = 200, a = 128 gives 200 × 0.502 = 100.4, so
    // 100.
    return static_cast<std::uint8_t>(std::lround(c * (a / 255.0)));
}

std::uint8_t unpremultiply(std::uint8_t c, std::uint8_t a) {
    // At alpha 0 no channel can be recovered, so black is returned.
    if (a == 0) {
        return 0;
    }
    const long v = std::lround(c * 255.0 / a);
    // Clamped because a channel larger than its alpha, which a directly built Color32 may hold,
    // would give more than 255.
    return static_cast<std::uint8_t>(v > 255 ? 255 : v);
}

}  // namespace

Color32 Color32::from_rgba_unmultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a) {
    // Full alpha needs no scaling, and zero alpha becomes all zeros whatever the channels were.
    if (a == 255) {
        return Color32{r, g, b, 255};
    }
    if (a == 0) {
        return Color32{};
    }
    return Color32{premultiply(r, a), premultiply(g, a), premultiply(b, a), a};
}

ImU32 to_imgui_translucent(Color32 color) {
    return IM_COL32(unpremultiply(color.r, color.a), unpremultiply(color.g, color.a),
                    unpremultiply(color.b, color.a), color.a);
}

ImU32 to_imgui_with_alpha(Color32 opaque, std::uint8_t alpha) {
    return IM_COL32(opaque.r, opaque.g, opaque.b, alpha);
}

ImVec4 to_imgui_vec4(Color32 color) {
    // Goes through to_imgui so that a translucent colour comes out with straight channels.
    return ImGui::ColorConvertU32ToFloat4(to_imgui(color));
}

}  // namespace moss
