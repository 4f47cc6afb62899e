// Carrying out the header's request on the active tab, and the rename the context menu started.
#pragma once

#include <string>
#include <string_view>

#include "gui/mod.h"

namespace moss {

void apply_header_action(App& app, const HeaderAction& action, const Frame& frame);

// While the active tab has a pending rename: the dialog for this frame, and its outcome.
void show_rename(App& app, Frame& frame);

}  // namespace moss
