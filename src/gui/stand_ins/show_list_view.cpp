// Stand-in, replaced by the list view branch: the current folder's children, a double click
// going into a folder.
#include <string>

#include <imgui.h>

#include "gui/mod.h"
#include "gui/tab_records.h"
#include "gui/views.h"
#include "util/format.h"

namespace moss {

// Lists the current folder's children as selectable rows of name and formatted size, unless the
// node context menu takes the frame. Children no longer in the tree are skipped. Each row's ID is
// scoped by its node index, so equal names don't clash. A double-clicked row is entered only after
// the loop, through open_dir, which ignores files and dead nodes.
void show_list_view(App& app, Rect area, Frame& frame) {
    if (show_node_context_menu(app, area, frame)) {
        return;
    }
    TabState& tab = app.active();
    if (!tab.tree.contains(tab.current_node)) {
        return;
    }
    std::optional<NodeIndex> entered;
    for (const NodeIndex child : tab.tree.node(tab.current_node).children()) {
        if (!tab.tree.contains(child)) {
            continue;
        }
        const NodeRef node = tab.tree.node(child);
        const std::string row = std::string(node.name()) + "  " + format_size(node.size());
        ImGui::PushID(static_cast<int>(child));
        ImGui::Selectable(row.c_str(), false, ImGuiSelectableFlags_AllowDoubleClick);
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            entered = child;
        }
        ImGui::PopID();
    }
    if (entered) {
        tab.open_dir(*entered, frame.now);
    }
}

}  // namespace moss
