// What standard error is told of the interface's faces that are not used, so that whoever sees the
// toolkit's plain font in the window can find out why.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/fonts.h"

namespace moss {

// The files found for the interface's regular and bold faces, and whether each was read whole.
struct InterfaceFontFiles {
    std::optional<std::string> regular;
    bool regular_read = false;
    std::optional<std::string> bold;
    bool bold_read = false;
};

// A line (ending in a newline) for each face of a file found that was not read whole or is not
// baked into `fonts`, saying why.
std::vector<std::string> interface_font_notes(const InterfaceFontFiles& files,
                                              const FontSet& fonts);

}  // namespace moss
