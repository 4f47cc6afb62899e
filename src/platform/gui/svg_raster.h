// SVG texts turned into pixels (librsvg with cairo).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "gui/image.h"

namespace moss {

// Size in pixels that `svg_to_image` gives for a drawing of w × h units asked at `target`
// pixels: the longer side is scaled to the target, in single precision, and each side rounded
// up. Nothing for an empty image or one too wide to allocate.
struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};
std::optional<PixelSize> svg_pixel_size(float width, float height, std::uint32_t target);

// Rasterises the SVG text so that its longer side is `target` pixels. Premultiplied RGBA; nothing
// when the text does not parse, has no width and height, or the image would be empty.
std::optional<RgbaImage> svg_to_image(std::string_view svg, std::uint32_t target);

// Renders the SVG into a transparent square of `side` pixels, scaled by side / max(width,
// height) without offset (the window and desktop icons). Premultiplied RGBA.
std::optional<RgbaImage> svg_to_square_icon(std::string_view svg, std::uint32_t side);

// Writes premultiplied RGBA pixels as a PNG file; false on failure.
bool write_png(const RgbaImage& premultiplied, const char* path);

}  // namespace moss
