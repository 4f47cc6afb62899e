// Stand-in, replaced by the header branch: the totals of the active tab as one line.
#include <string>

#include <imgui.h>

#include "gui/mod.h"
#include "gui/views.h"
#include "util/format.h"

namespace moss {

void show_status_bar(App& app, Frame& frame) {
    (void)frame;
    const TabState& tab = app.active();
    const std::string line = std::to_string(tab.tree.total_files()) + " files, " +
                             std::to_string(tab.tree.total_dirs()) + " folders, " +
                             format_size(tab.tree.total_size()) +
                             (tab.scanning ? " (scanning)" : "");
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(line.c_str());
}

}  // namespace moss
