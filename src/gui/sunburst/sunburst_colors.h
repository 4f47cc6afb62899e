// The fixed colours of the sunburst: segment fills by angle and depth, the legend's swatches and
// the highlight arithmetic. They are the same in both themes. No toolkit types here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace moss {

// An opaque colour, 8 bits a channel.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    static constexpr Rgb hex(std::uint32_t rgb) {
        return Rgb{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                   static_cast<std::uint8_t>(rgb)};
    }
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// Hue in degrees, saturation and lightness in 0..1; channels truncated toward zero.
Rgb hsl_to_rgb(float hue, float saturation, float lightness);

// Files are grey, darker with depth; folders take their hue from the mid angle, and lose
// lightness and saturation with depth.
Rgb segment_color(float mid_angle, bool is_dir, std::uint64_t depth);

// Every channel × 0.7: the 1-px outline of a fill.
Rgb outline_color(Rgb fill);

// Every channel moved toward white by `amount` (0..1).
Rgb lighten_color(Rgb base, float amount);

// The legend's swatch for row `row` of `count`: grey for files, a hue by the row's place for
// folders.
Rgb legend_swatch_color(std::size_t row, std::size_t count, bool is_dir);

// The centre disc, its outline and the back triangle.
inline constexpr Rgb kDiscColor = Rgb::hex(0x32323C);
inline constexpr Rgb kDiscBackHoverColor = Rgb::hex(0x464650);
inline constexpr Rgb kDiscOutlineColor = Rgb::hex(0x50505A);
inline constexpr Rgb kBackArrowColor = Rgb::hex(0x9696A0);
inline constexpr Rgb kBackArrowHoverColor = Rgb::hex(0xC8C8D2);
inline constexpr Rgb kCentreNameColor = Rgb::hex(0x94A3B8);
inline constexpr Rgb kCentreHintColor = Rgb::hex(0x64748B);
inline constexpr Rgb kSegmentLabelColor = Rgb::hex(0xF8FAFC);
inline constexpr Rgb kFileSwatchColor = Rgb::hex(0x6E6E78);

}  // namespace moss
