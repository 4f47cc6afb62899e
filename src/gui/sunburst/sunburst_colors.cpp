/*
 * Derives the sunburst's colours from plain numbers: a standard HSL conversion for folder fills
 * and legend swatches, fixed greys for files, and per-channel scaling for outlines and highlights.
 */
#include "gui/sunburst/sunburst_colors.h"

#include <algorithm>
#include <cmath>

#include "gui/sunburst/ring_geometry.h"

namespace moss {

namespace {

std::uint8_t channel(float v) {
    // A NaN from hand-made angles must not reach the integer conversion.
    if (!(v > 0.0f)) {
        return 0;
    }
    // Values are capped at 255 and then truncated, so 254.9 becomes 254.
    return static_cast<std::uint8_t>(std::min(v, 255.0f));
}

}  // namespace

Rgb hsl_to_rgb(float hue, float saturation, float lightness) {
    const float c = (1.0f - std::fabs(2.0f * lightness - 1.0f)) * saturation;
    const float x = c * (1.0f - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1.0f));
    const float m = lightness - c / 2.0f;
    float r = c;
    float g = 0.0f;
    float b = x;
    // A hue of 300 or more, or NaN, matches no branch and keeps the preset of the last sector: r =
    // c, g = 0, b = x.
    if (hue < 60.0f) {
        r = c, g = x, b = 0.0f;
    } else if (hue < 120.0f) {
        r = x, g = c, b = 0.0f;
    } else if (hue < 180.0f) {
        r = 0.0f, g = c, b = x;
    } else if (hue < 240.0f) {
        r = 0.0f, g = x, b = c;
    } else if (hue < 300.0f) {
        r = x, g = 0.0f, b = c;
    }
    return Rgb{channel((r + m) * 255.0f), channel((g + m) * 255.0f), channel((b + m) * 255.0f)};
}

Rgb segment_color(float mid_angle, bool is_dir, std::uint64_t depth) {
    if (!is_dir) {
        const auto c = static_cast<std::uint8_t>(
            std::min<std::uint64_t>(10 * std::min<std::uint64_t>(depth, 5), 50));
        return Rgb{static_cast<std::uint8_t>(120 - c), static_cast<std::uint8_t>(120 - c),
                   static_cast<std::uint8_t>(130 - c)};
    }
    // The mid angle as a share of the full circle, in degrees; fmod folds a mid angle past the
    // circle back under 360.
    const float hue = std::fmod(mid_angle / kFullCircle * 360.0f, 360.0f);
    const float d = static_cast<float>(depth);
    // Depth 3 gives lightness 0.40 and saturation 0.46; from depth 4 on both stay at 0.35 and
    // 0.40.
    const float lightness = 0.55f - std::min(0.05f * d, 0.2f);
    const float saturation = 0.7f - std::min(0.08f * d, 0.3f);
    return hsl_to_rgb(hue, saturation, lightness);
}

Rgb outline_color(Rgb fill) {
    return Rgb{channel(fill.r * 0.7f), channel(fill.g * 0.7f), channel(fill.b * 0.7f)};
}

Rgb lighten_color(Rgb base, float amount) {
    auto up = [amount](std::uint8_t v) {
        // Channel 100 with amount 0.25 becomes 100 + 155 × 0.25 = 138.75, truncated to 138.
        return channel(std::clamp(v + (255.0f - v) * amount, 0.0f, 255.0f));
    };
    return Rgb{up(base.r), up(base.g), up(base.b)};
}

Rgb legend_swatch_color(std::size_t row, std::size_t count, bool is_dir) {
    if (!is_dir) {
        return kFileSwatchColor;
    }
    // A count of 0 is taken as 1 so the division stays finite.
    const float n = static_cast<float>(std::max<std::size_t>(count, 1));
    const float hue =
        std::fmod(static_cast<float>(row) / n * kPi * 2.0f / kFullCircle * 360.0f, 360.0f);
    return hsl_to_rgb(hue, 0.62f, 0.5f);
}

}  // namespace moss
