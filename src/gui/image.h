// A small raster image as the SVG rasteriser hands it out.
#pragma once

#include <cstdint>
#include <vector>

namespace moss {

// Rows top to bottom, 4 bytes a pixel in the order red, green, blue, alpha. Whether the colour
// channels are premultiplied is said by whoever returns one.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// Divides the alpha back out of premultiplied pixels, in place.
void unpremultiply_alpha(RgbaImage& image);

}  // namespace moss
