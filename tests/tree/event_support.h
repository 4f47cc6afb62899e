// Building scan events by hand for collector tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "scanner/scan_types.h"
#include "util/channel.h"

namespace moss::test {

// Each helper wraps one event kind with the scan id it belongs to; tests pass another id to check
// that collectors ignore it.
inline ScanEvent new_dir(std::uint64_t scan, NodeIndex id, NodeIndex parent, std::string name) {
    return {scan, ScanEvent::NewDir{id, parent, std::move(name)}};
}
// A negative disk_size, the default, makes the disk size equal to the size.
inline ScanEvent file(std::uint64_t scan, NodeIndex id, NodeIndex parent, std::string name,
                      std::int64_t size, std::int64_t disk_size = -1) {
    return {scan, ScanEvent::File{id, parent, std::move(name), size,
                                  disk_size < 0 ? size : disk_size, WallTime{}}};
}
inline ScanEvent listed(std::uint64_t scan, NodeIndex id, std::uint64_t count) {
    return {scan, ScanEvent::DirListed{id, count}};
}
inline ScanEvent error(std::uint64_t scan, NodeIndex id, NodeIndex parent, std::string message) {
    // The third field is always the fixed text "x"; only id, parent and message vary.
    return {scan, ScanEvent::Error{id, parent, "x", std::move(message)}};
}
inline ScanEvent skipped(std::uint64_t scan, NodeIndex id, NodeIndex parent, std::string name,
                         SkipReason reason) {
    return {scan, ScanEvent::Skipped{id, parent, std::move(name), std::move(reason)}};
}
inline ScanEvent finished(std::uint64_t scan) {
    return {scan, ScanEvent::Finished{}};
}

// A receiver over a closed channel holding exactly these events.
inline Receiver<ScanEvent> closed_channel(std::vector<ScanEvent> events) {
    // The sender goes out of scope on return, leaving rx with exactly these events and a closed
    // channel.
    auto [tx, rx] = make_channel<ScanEvent>();
    for (auto& e : events) {
        tx.send(std::move(e));
    }
    // A structured binding is not moved implicitly on return, hence the explicit std::move.
    return std::move(rx);
}

}  // namespace moss::test
