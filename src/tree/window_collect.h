// The window's side of collecting a scan: takes only the events already waiting, at most a frame's
// worth, and applies them by the window rule. The tab wrapper (drain_tab_events) maps the outcome
// onto the tab's scan fields.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "scanner/scan_types.h"
#include "tree/tree.h"
#include "util/channel.h"

namespace moss {

inline constexpr std::size_t MAX_EVENTS_PER_FRAME = 50'000;

struct DrainOutcome {
    std::size_t applied = 0;    // events of this scan taken this time
    bool finished = false;      // Finished was among them
    bool disconnected = false;  // every sender is gone and nothing is left
    bool added_nodes = false;   // a NewDir, Skipped or File was applied
    bool capped = false;        // stopped at `max_events`: more may be waiting
};

// Never waits. Events of another scan id are dropped and do not count toward `max_events`.
// Skipped folders are appended to `skipped` with their absolute path.
DrainOutcome drain_scan_events(Receiver<ScanEvent>& events, std::uint64_t scan_id, Tree& tree,
                               std::vector<SkippedEntry>& skipped,
                               const std::optional<std::filesystem::path>& root_path,
                               std::size_t max_events = MAX_EVENTS_PER_FRAME);

}  // namespace moss
