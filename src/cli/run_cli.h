// Console mode after the path check: one scan in the foreground, then one of the three outputs.
#pragma once

#include <cstddef>
#include <filesystem>

#include "cli/output_format.h"

namespace moss {

// Announces the scan, builds the tree on this thread, waits for every worker and prints the
// chosen output. `path` is shown exactly as passed. Folders that cannot be read do not stop it.
// Gives the process's exit code: 0, or 1 when the output could not be written (after one line
// naming the system's error on standard error).
int run_cli(std::filesystem::path path, OutputFormat format, std::size_t top, bool use_hdd);

}  // namespace moss
