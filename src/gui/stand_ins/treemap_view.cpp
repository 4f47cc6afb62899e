// Stand-in, replaced by the treemap branch: the current folder's name and child count.
#include <string>

#include <imgui.h>

#include "gui/mod.h"
#include "gui/tab_records.h"
#include "gui/views.h"

namespace moss {

void treemap_view(App& app, Rect area, Frame& frame) {
    if (show_node_context_menu(app, area, frame)) {
        return;
    }
    const TabState& tab = app.active();
    if (!tab.tree.contains(tab.current_node)) {
        return;
    }
    const NodeRef node = tab.tree.node(tab.current_node);
    const std::string line = "Treemap: " + std::string(node.name()) + " (" +
                             std::to_string(node.children().size()) + ")";
    ImGui::TextUnformatted(line.c_str());
}

}  // namespace moss
