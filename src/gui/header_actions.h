// Carrying out the header's request on the active tab, and the rename the context menu started.
#pragma once

#include <string>
#include <string_view>

#include "gui/mod.h"

namespace moss {

void apply_header_action(App& app, const HeaderAction& action, const Frame& frame);

// A name a file can be given in its folder: not empty, not "." or "..", no "/" and no NUL.
bool is_acceptable_file_name(std::string_view name);

// Renames a live node on disk and in the tree, never over an existing file. False, with nothing
// changed, for a refused or unchanged name, a node that is gone, or a failed rename.
bool rename_node(TabState& tab, NodeIndex node, const std::string& name);

// While the active tab has a pending rename: the dialog for this frame, and its outcome.
void show_rename(App& app, Frame& frame);

}  // namespace moss
