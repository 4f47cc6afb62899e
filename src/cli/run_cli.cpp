#include "cli/run_cli.h"

#include <chrono>

#include "cli/console.h"
#include "cli/outputs.h"
#include "scanner/scanner.h"
#include "tree/collect.h"
#include "util/utf8.h"

namespace moss {

void run_cli(std::filesystem::path path, OutputFormat format, std::size_t top, bool use_hdd) {
    // The measured time includes the announcement, starting the workers and joining them.
    const auto start = std::chrono::steady_clock::now();
    print_out("Scanning: " + lossy_utf8(path.native()) + " (" + (use_hdd ? "HDD" : "SSD") +
              ")\n\n");

    const ScanConfig config = use_hdd ? ScanConfig::for_hdd() : ScanConfig::for_ssd();
    CliCollection collected;
    {
        ScanHandle handle = start_scan(path, config);
        collected = collect_cli_events(handle);
        handle.join_workers();
    }

    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - whole);
    const ScanMillis scan_ms = static_cast<ScanMillis>(whole.count()) * 1000 +
                               static_cast<ScanMillis>(nanos.count()) / 1'000'000;

    const std::uint64_t skipped = collected.skipped.size();
    switch (format) {
        case OutputFormat::Top:
            print_top(collected.tree, top);
            break;
        case OutputFormat::Json:
            print_json(collected.tree, skipped, path, scan_ms);
            break;
        case OutputFormat::Summary:
            print_summary(collected.tree, skipped, path, scan_ms);
            break;
    }
}

}  // namespace moss
