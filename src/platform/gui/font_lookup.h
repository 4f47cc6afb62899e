// Finds the interface's font files through fontconfig.
#pragma once

#include <optional>
#include <string>

namespace moss {

// Path of the sans-serif face (bold or regular) that covers the interface's scripts, or nothing
// when fontconfig finds no usable file.
std::optional<std::string> find_sans_font(bool bold);

}  // namespace moss
