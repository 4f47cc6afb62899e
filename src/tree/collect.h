// The console collector: builds a scan's tree from its events, blocking until the scan ends.
#pragma once

#include <vector>

#include "scanner/scan_types.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace moss {

struct CliCollection {
    Tree tree;
    std::vector<SkippedEntry> skipped;
};

// Returns on Finished or when every sender is gone. Events of another scan id are ignored.
CliCollection collect_cli_events(ScanHandle& handle);

}  // namespace moss
