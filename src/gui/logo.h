// The program's logo: the window icon, the desktop icons and the welcome page's picture.
#pragma once

#include <string_view>

namespace moss {

// A pinwheel of four gradient blades around a disc, 64 × 64 units.
extern const std::string_view LOGO_SVG;

}  // namespace moss
