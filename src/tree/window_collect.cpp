/*
 * Moves the scan events already queued on the channel into the tree without waiting, up to CHUNK
 * at a time, until the cap is met, the queue is empty or every sender is gone. Each event of the
 * wanted scan goes through one TreeBuilder using the window rule. Skipped folders get their full
 * path as they are applied, so `skipped` grows in event order.
 */
#include "tree/window_collect.h"

#include <algorithm>
#include <variant>

#include "tree/tree_builder.h"

namespace moss {

namespace {

// Events moved out of the channel at a time. Small enough that the buffer comes from the heap
// and is reused: a fresh multi-megabyte buffer per frame would cost a page fault per page.
constexpr std::size_t CHUNK = 1024;

}  // namespace

DrainOutcome drain_scan_events(Receiver<ScanEvent>& events, std::uint64_t scan_id, Tree& tree,
                               std::vector<SkippedEntry>& skipped,
                               const std::optional<std::filesystem::path>& root_path,
                               std::size_t max_events) {
    DrainOutcome out;
    TreeBuilder builder(tree, CollectRule::Window);
    std::vector<ScanEvent> batch;
    batch.reserve(CHUNK);
    while (out.applied < max_events) {
        batch.clear();
        const std::size_t want = std::min(CHUNK, max_events - out.applied);
        const RecvStatus status =
            events.recv_batch_until(Receiver<ScanEvent>::Clock::time_point::min(), batch, want);
        if (status == RecvStatus::Disconnected) {
            out.disconnected = true;
            break;
        }
        if (status == RecvStatus::Timeout) {
            break;
        }
        for (ScanEvent& event : batch) {
            // Dropped events still fill batch slots without counting, so the loop can run more
            // rounds than max_events / CHUNK.
            if (event.scan_id != scan_id) {
                continue;
            }
            ++out.applied;
            const AppliedEvent applied = builder.apply(event.data);
            out.added_nodes = out.added_nodes || applied.adds_node;
            if (applied.kind == AppliedEvent::Kind::Finished) {
                out.finished = true;
            } else if (applied.kind == AppliedEvent::Kind::Skipped) {
                auto& e = std::get<ScanEvent::Skipped>(event.data);
                skipped.push_back(SkippedEntry::make(node_full_path(tree, root_path, applied.node),
                                                     std::move(e.name), std::move(e.reason)));
            }
        }
    }
    // Also true when exactly max_events were taken and nothing else waits, e.g. 50,000 applied of
    // 50,000 queued.
    out.capped = out.applied >= max_events;
    return out;
}

}  // namespace moss
