/*
 * Runs scans to completion for the tests and looks up nodes in the finished tree. Both scan
 * helpers start a scan, drain its event channel, either through the console collector or into a
 * plain list, and only then join the workers. find_node walks the tree from the root one name at a
 * time.
 */
#include "scanner/scan_support.h"

namespace moss::test {

CliCollection scan_tree(const std::filesystem::path& root, const ScanConfig& config) {
    ScanHandle handle = start_scan(root, config);
    CliCollection out = collect_cli_events(handle);
    handle.join_workers();
    return out;
}

std::vector<ScanEvent> scan_events(const std::filesystem::path& root, const ScanConfig& config) {
    ScanHandle handle = start_scan(root, config);
    std::vector<ScanEvent> events;
    // recv returns nullopt once the channel is drained and every sender is gone, which ends the
    // loop.
    while (auto e = handle.events.recv()) {
        events.push_back(std::move(*e));
    }
    handle.join_workers();
    return events;
}

std::optional<NodeIndex> find_node(const Tree& tree, const std::string& rel) {
    if (tree.empty()) {
        return std::nullopt;
    }
    // An empty rel never enters the loop, so it finds the root itself.
    NodeIndex current = tree.root;
    std::size_t start = 0;
    while (start < rel.size()) {
        std::size_t end = rel.find('/', start);
        if (end == std::string::npos) {
            end = rel.size();
        }
        const std::string_view part = std::string_view(rel).substr(start, end - start);
        std::optional<NodeIndex> next;
        // Every child is checked, so with duplicate names the last match wins; indices the tree
        // does not contain are passed over.
        for (NodeIndex c : tree.node(current).children()) {
            if (tree.contains(c) && tree.node(c).name() == part) {
                next = c;
            }
        }
        if (!next) {
            return std::nullopt;
        }
        current = *next;
        // A trailing slash in rel ends the walk at the last name, and two slashes in a row look
        // for a child with an empty name.
        start = end + 1;
    }
    return current;
}

}  // namespace moss::test
