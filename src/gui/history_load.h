// Reopening a saved scan from the history into a tab, without scanning.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "gui/clock.h"
#include "gui/state.h"
#include "gui/toasts.h"
#include "history/history_manager.h"

namespace moss {

// Reads the entry's saved scan and fills the tab chosen by the tab-list rule, then says so in a
// toast. With the history off nothing happens; a missing entry or an unreadable file gives an
// Error toast and leaves every tab as it was.
void load_scan_from_history(std::vector<TabState>& tabs, std::size_t& active_tab,
                            const std::optional<HistoryManager>& history, Toasts& toasts,
                            std::string_view id, Instant now);

}  // namespace moss
