// Scan runs for the scanner's tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scanner/scanner.h"
#include "tree/collect.h"

namespace moss::test {

// Runs a whole scan through the console collector and waits for every worker.
CliCollection scan_tree(const std::filesystem::path& root,
                        const ScanConfig& config = ScanConfig::for_ssd());

// Every event of a scan until its channel closes, in arrival order.
std::vector<ScanEvent> scan_events(const std::filesystem::path& root, const ScanConfig& config);

// The index of the node at `rel` ("a/b") below the root, by names.
std::optional<NodeIndex> find_node(const Tree& tree, const std::string& rel);

}  // namespace moss::test
