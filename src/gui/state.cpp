#include "gui/state.h"

#include "tree/window_collect.h"

namespace moss {

void TabState::invalidate_layout() {
    relayout_due = true;
}

void drain_tab_events(TabState& tab, TabState::Instant now) {
    if (!tab.scanning || !tab.scan) {
        return;
    }
    const DrainOutcome outcome =
        drain_scan_events(tab.scan->events, tab.scan_id, tab.tree, tab.skipped, tab.root_path);
    if (outcome.added_nodes) {
        tab.relayout_due = true;
    }
    if (outcome.finished) {
        tab.scanning = false;
        tab.scan_finished = now;
        tab.invalidate_layout();
        tab.dirty = true;
    }
    if (outcome.disconnected && tab.scanning) {
        tab.scanning = false;
        tab.scan_finished = now;
    }
}

std::filesystem::path node_full_path(const TabState& tab, NodeIndex index) {
    return node_full_path(tab.tree, tab.root_path, index);
}

}  // namespace moss
