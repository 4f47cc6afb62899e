// A whole screenshot of a window, grabbed once and read pixel by pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace moss::screen {

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom, three bytes a pixel

    // 0xRRGGBB; 0 outside the image.
    unsigned at(int x, int y) const;
};

// None when the window cannot be grabbed.
std::optional<WindowImage> grab_window(unsigned long window, int width, int height);

// The first and last x of the row whose colour differs from `background`; none when all match.
std::optional<std::pair<int, int>> row_extent(const WindowImage& image, int y, unsigned background);

}  // namespace moss::screen
