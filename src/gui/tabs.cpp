/*
 * Operations on the tab vector and the active index, both passed by reference and changed
 * together. Adding stops at kMaxTabs, and closing the only tab replaces it instead of leaving the
 * vector empty. A new tab shares the first tab's stopped-scans object.
 */
#include "gui/tabs.h"

namespace moss {

bool tab_is_empty(const TabState& tab) {
    if (tab.root_path) {
        return false;
    }
    const std::optional<NodeRef> root = tab.tree.root_node();
    return !root || root->name().empty();
}

TabChoice choose_tab_for_result(std::vector<TabState>& tabs, std::size_t& active_tab, Instant now) {
    // Indexes with active_tab directly, so it must already be in range.
    if (tab_is_empty(tabs[active_tab])) {
        return {active_tab, false};
    }
    // add_tab has already moved active_tab to the new tab.
    if (add_tab(tabs, active_tab, now)) {
        return {active_tab, false};
    }
    // At the limit the active tab is reused and reported as overwritten.
    return {active_tab, true};
}

bool add_tab(std::vector<TabState>& tabs, std::size_t& active_tab, Instant now) {
    if (tabs.size() >= kMaxTabs) {
        return false;
    }
    tabs.emplace_back(now);
    // The shared_ptr makes every tab point at the first tab's stopped-scans object.
    tabs.back().stopped_scans = tabs.front().stopped_scans;
    active_tab = tabs.size() - 1;
    return true;
}

void close_tab(std::vector<TabState>& tabs, std::size_t& active_tab, std::size_t index,
               Instant now) {
    if (index >= tabs.size()) {
        return;
    }
    // The scan is released before the tab is erased or replaced.
    tabs[index].scan.reset();
    if (tabs.size() == 1) {
        // The stopped-scans pointer survives the reset of the last tab.
        std::shared_ptr<StoppedScans> stopped_scans = std::move(tabs[0].stopped_scans);
        tabs[0] = TabState(now);
        tabs[0].stopped_scans = std::move(stopped_scans);
        active_tab = 0;
        return;
    }
    tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(index));
    // With 3 tabs: closing 2 while 2 is active clamps active to 1; closing 0 while 2 is active
    // gives 1; closing 2 while 1 is active leaves 1.
    if (active_tab >= tabs.size()) {
        active_tab = tabs.size() - 1;
    } else if (active_tab > index) {
        --active_tab;
    }
}

void select_tab(const std::vector<TabState>& tabs, std::size_t& active_tab, std::size_t index) {
    if (index < tabs.size()) {
        active_tab = index;
    }
}

void next_tab(const std::vector<TabState>& tabs, std::size_t& active_tab) {
    // With 3 tabs, active 2 wraps to 0.
    active_tab = (active_tab + 1) % tabs.size();
}

void previous_tab(const std::vector<TabState>& tabs, std::size_t& active_tab) {
    active_tab = active_tab == 0 ? tabs.size() - 1 : active_tab - 1;
}

}  // namespace moss
