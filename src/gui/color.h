// The colour value every painter passes around, and its conversion for the toolkit.
#pragma once

#include <cstdint>

#include <imgui.h>

namespace moss {

// RGBA, 8 bits a channel, with the colour channels premultiplied by alpha.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    static constexpr Color32 rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return Color32{r, g, b, 255};
    }
    // Opaque colour from 0xRRGGBB.
    static constexpr Color32 hex(std::uint32_t rgb) {
        return Color32{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                       static_cast<std::uint8_t>(rgb), 255};
    }
    // Straight channels and alpha; premultiplies with rounding.
    static Color32 from_rgba_unmultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                          std::uint8_t a);
    static constexpr Color32 transparent() { return Color32{}; }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// The toolkit blends straight alpha, so the channels are divided back out here.
ImU32 to_imgui_translucent(Color32 color);
inline ImU32 to_imgui(Color32 color) {
    // Opaque colours, nearly all of them, need no division; tens of thousands are asked a frame.
    return color.a == 255 ? IM_COL32(color.r, color.g, color.b, 255) : to_imgui_translucent(color);
}

// The colour's straight channels with a new alpha, as the toolkit wants it.
ImU32 to_imgui_with_alpha(Color32 opaque, std::uint8_t alpha);

ImVec4 to_imgui_vec4(Color32 color);

}  // namespace moss
