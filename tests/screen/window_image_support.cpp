/*
 * Captures a window with ImageMagick's import as raw 8-bit RGB and reads it back: grab_window
 * keeps the bytes only when they fill exactly width × height × 3, at packs a pixel as 0xRRGGBB,
 * and row_extent finds a row's outermost non-background pixels.
 */
#include "screen/window_image_support.h"

#include <string>

#include "screen/screen_support.h"

namespace moss::screen {

unsigned WindowImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        // Points outside the image read as black, 0x000000.
        return 0;
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return (unsigned{rgb[i]} << 16) | (unsigned{rgb[i + 1]} << 8) | rgb[i + 2];
}

std::optional<WindowImage> grab_window(unsigned long window, int width, int height) {
    const std::string bytes =
        run("import -silent -window " + std::to_string(window) + " -depth 8 rgb:- 2>/dev/null");
    // A failed grab or a window of another size yields nothing.
    if (bytes.size() != static_cast<std::size_t>(width) * height * 3) {
        return std::nullopt;
    }
    WindowImage image;
    image.width = width;
    image.height = height;
    image.rgb.assign(bytes.begin(), bytes.end());
    return image;
}

std::optional<std::pair<int, int>> row_extent(const WindowImage& image, int y,
                                              unsigned background) {
    std::optional<std::pair<int, int>> found;
    for (int x = 0; x < image.width; ++x) {
        if (image.at(x, y) != background) {
            // Keeps the first hit's x; each later hit moves the end.
            found = std::make_pair(found ? found->first : x, x);
        }
    }
    return found;
}

}  // namespace moss::screen
