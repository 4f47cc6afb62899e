/*
 * Undoes premultiplied alpha in place, one pixel of four bytes at a time.
 */
#include "gui/image.h"

namespace moss {

void unpremultiply_alpha(RgbaImage& image) {
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = image.pixels[i + 3];
        if (a == 0 || a == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // Rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
            const unsigned v = (image.pixels[i + c] * 255u + a / 2) / a;
            image.pixels[i + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace moss
