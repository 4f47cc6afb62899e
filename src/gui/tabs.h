// The tab list: between one and ten tabs and the index of the active one, always valid.
#pragma once

#include <cstddef>
#include <vector>

#include "gui/clock.h"
#include "gui/state.h"

namespace moss {

inline constexpr std::size_t kMaxTabs = 10;

// Never scanned nor loaded: no root path, and no root node with a name.
bool tab_is_empty(const TabState& tab);

// The tab that receives a new result (a picked folder or a reopened scan).
struct TabChoice {
    std::size_t index = 0;
    bool overwrite = false;  // the active tab holds a result that is being replaced

    bool operator==(const TabChoice&) const = default;
};

// The active tab when it is empty; else a new tab appended and made active while there are
// fewer than ten; else the active tab, reported as overwritten.
TabChoice choose_tab_for_result(std::vector<TabState>& tabs, std::size_t& active_tab, Instant now);

// Appends a new tab and makes it active; false (nothing done) at ten tabs.
bool add_tab(std::vector<TabState>& tabs, std::size_t& active_tab, Instant now);

// Closes a tab, stopping its scan. The last tab is replaced by a new one. An index past the end
// does nothing.
void close_tab(std::vector<TabState>& tabs, std::size_t& active_tab, std::size_t index,
               Instant now);

// Makes a tab active; an index past the end does nothing.
void select_tab(const std::vector<TabState>& tabs, std::size_t& active_tab, std::size_t index);

// The next or previous tab, wrapping at either end.
void next_tab(const std::vector<TabState>& tabs, std::size_t& active_tab);
void previous_tab(const std::vector<TabState>& tabs, std::size_t& active_tab);

}  // namespace moss
