// Runs the real executable in a child process and collects what it printed and how it ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace moss::testing {

struct ProgramRun {
    std::string out;
    std::string err;
    int exit_code = -1;  // -1 when the child did not exit normally
};

enum class StdoutTarget { Pipe, DevFull, Closed };

// A copy of the executable under test in a temporary folder that every user may enter: the
// build's own copy may lie in a folder only its owner can enter.
struct ReachableCopy {
    std::shared_ptr<const TempDir> folder;
    std::filesystem::path program;
};

struct RunOptions {
    bool as_nobody = false;             // drop to user nobody before exec (only works as root)
    std::optional<ReachableCopy> copy;  // runs this copy instead of the executable under test
    bool without_display = true;        // no DISPLAY or WAYLAND_DISPLAY: a window cannot open
    StdoutTarget stdout_to = StdoutTarget::Pipe;  // out stays empty unless it is the pipe
};

// `args` follow the program name. Gives nothing when the child could not be started or did not
// end within two minutes (it is killed then).
std::optional<ProgramRun> run_program(const std::vector<std::string>& args,
                                      const RunOptions& options = {});

// run_program that records a test failure when the child did not start or end.
ProgramRun run_checked(const std::vector<std::string>& args, const RunOptions& options = {});

// How to run the executable so that file permissions apply to it: as nobody, from a copy that
// nobody can reach, when the tests run as root. Nothing when nobody cannot reach `folder` or the
// temporary folder the copy goes to.
std::optional<RunOptions> permission_respecting_options(const std::filesystem::path& folder);

// The path of the executable under test.
std::string executable_path();

bool is_root();

// True when user nobody can reach `path` (every folder above it searchable by others).
bool reachable_by_nobody(const std::filesystem::path& path);

// Allocated size of a file or folder as the scanner counts it (blocks × 512).
std::uint64_t allocated_bytes(const std::filesystem::path& path);

}  // namespace moss::testing
