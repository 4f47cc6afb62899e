// The state of one tab. So far it holds the scan side: the handle, the tree the collector grows
// each frame, and the flags the views read to know when to lay out again.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "scanner/scan_types.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace moss {

struct TabState {
    using Instant = std::chrono::steady_clock::time_point;

    // The running or last scan of this tab; dropping it stops that scan.
    std::optional<ScanHandle> scan;
    std::uint64_t scan_id = 0;
    bool scanning = false;
    Tree tree;
    std::optional<std::filesystem::path> root_path;
    std::vector<SkippedEntry> skipped;
    std::optional<Instant> scan_finished;
    bool relayout_due = false;
    bool dirty = true;

    // Throws the current layout away so the views lay out again on the next draw.
    void invalidate_layout();
};

// Applies up to 50,000 of the tab's waiting events to its tree; never waits. Only a scanning tab
// with a handle is drained. `now` stamps the end of the scan.
void drain_tab_events(TabState& tab, TabState::Instant now);

// The node's absolute path, from the tab's root path.
std::filesystem::path node_full_path(const TabState& tab, NodeIndex index);

}  // namespace moss
