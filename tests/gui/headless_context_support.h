// A toolkit context for frames without a window: no settings file, the font atlas built, a
// display of the given size, and a key map. The window test helpers start theirs here.
#pragma once

#include <imgui.h>

#include <optional>
#include <string>

#include "gui/fonts.h"

namespace moss::testing {

inline constexpr int kFirstKeySlot = 400;

// Creates the current context and returns the fonts baked into it: the given faces, or the
// toolkit's own face where none is given.
FontSet start_headless_context(ImVec2 display, const std::optional<std::string>& regular = {},
                               const std::optional<std::string>& bold = {});

}  // namespace moss::testing
