/*
 * Runs one console scan from start to finish. It prints the announcement line, starts the scan,
 * collects its events on the calling thread into a tree and joins the workers. It then converts
 * the elapsed time to whole milliseconds and prints the chosen output. Write failures of the
 * announcement and of the output are both kept, and the earlier one decides the exit code.
 */
#include "cli/run_cli.h"

#include <chrono>

#include "cli/console.h"
#include "cli/outputs.h"
#include "platform/fs_error.h"
#include "scanner/scanner.h"
#include "tree/collect.h"
#include "util/utf8.h"

namespace moss {

int run_cli(std::filesystem::path path, OutputFormat format, std::size_t top, bool use_hdd) {
    // The measured time includes the announcement, starting the workers and joining them.
    const auto start = std::chrono::steady_clock::now();
    // The header's write failure is only held, so the scan still runs; it is reported after the
    // output.
    const std::optional<int> header_failed =
        print_out("Scanning: " + without_controls(lossy_utf8(path.native())) + " (" +
                  (use_hdd ? "HDD" : "SSD") + ")\n\n");

    const ScanConfig config = use_hdd ? ScanConfig::for_hdd() : ScanConfig::for_ssd();
    CliCollection collected;
    {
        // The handle lives in its own block, so it is destroyed before the time is read.
        ScanHandle handle = start_scan(path, config);
        collected = collect_cli_events(handle);
        handle.join_workers();
    }

    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Whole seconds and the leftover nanoseconds are widened to 128 bits separately. Example:
    // 2.3456 s gives 2 × 1000 + 345600000 / 1000000 = 2345 ms.
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - whole);
    const ScanMillis scan_ms = static_cast<ScanMillis>(whole.count()) * 1000 +
                               static_cast<ScanMillis>(nanos.count()) / 1'000'000;

    const std::uint64_t skipped = collected.skipped.size();
    std::optional<int> output_failed;
    switch (format) {
        case OutputFormat::Top:
            output_failed = print_top(collected.tree, top);
            break;
        case OutputFormat::Json:
            output_failed = print_json(collected.tree, skipped, path, scan_ms);
            break;
        case OutputFormat::Summary:
            output_failed = print_summary(collected.tree, skipped, path, scan_ms);
            break;
    }
    // When both writes failed, first_failure keeps the header's error number.
    if (const auto failed = first_failure(header_failed, output_failed)) {
        print_err("Error: could not write the output: " + os_error_text(*failed) + "\n");
        return 1;
    }
    return 0;
}

}  // namespace moss
