/*
 * Runs the console side of a scan to its end: takes events off the handle's channel in large
 * batches, passes each event of this scan to a TreeBuilder that writes into the returned tree, and
 * records each skipped folder with its path in that tree. It blocks until the builder reports
 * Finished or the channel stops delivering, and it ends the process on any event the builder
 * cannot place.
 */
#include "tree/collect.h"

#include <cstdio>
#include <cstdlib>
#include <variant>

#include "tree/tree_builder.h"

namespace moss {

namespace {

// Events taken from the channel under one lock (the whole queue, usually, in one swap).
constexpr std::size_t BATCH = std::size_t{1} << 16;

// Prints the node id and aborts, so no tree is ever returned after an event that could not be
// placed.
[[noreturn]] void broken_invariant(const char* what, NodeIndex id) {
    std::fprintf(stderr, "broken invariant: %s (node %llu)\n", what,
                 static_cast<unsigned long long>(id));
    std::abort();
}

}  // namespace

CliCollection collect_cli_events(ScanHandle& handle) {
    CliCollection out;
    TreeBuilder builder(out.tree, CollectRule::Console);
    std::vector<ScanEvent> batch;
    for (;;) {
        batch.clear();
        // The deadline is the clock's maximum, so the wait has no real limit; any status other
        // than Ok ends the collection with what has been built so far.
        const RecvStatus status = handle.events.recv_batch_until(
            Receiver<ScanEvent>::Clock::time_point::max(), batch, BATCH);
        if (status != RecvStatus::Ok) {
            return out;
        }
        for (ScanEvent& event : batch) {
            if (event.scan_id != handle.scan_id) {
                continue;
            }
            const AppliedEvent applied = builder.apply(event.data);
            switch (applied.kind) {
                case AppliedEvent::Kind::Finished:
                    return out;
                case AppliedEvent::Kind::MissingParent:
                    broken_invariant("an event names a parent that was never announced",
                                     applied.node);
                case AppliedEvent::Kind::Skipped: {
                    // The builder has already placed the skipped node, so its path is read from
                    // the tree; the event's name and reason are moved out because the event is not
                    // read again.
                    auto& skipped = std::get<ScanEvent::Skipped>(event.data);
                    out.skipped.push_back(SkippedEntry::make(out.tree.node_path(applied.node),
                                                             std::move(skipped.name),
                                                             std::move(skipped.reason)));
                    break;
                }
                case AppliedEvent::Kind::Refused:
                    broken_invariant("a node id beyond the largest tree", applied.node);
                case AppliedEvent::Kind::Changed:
                    break;
            }
        }
    }
}

}  // namespace moss
