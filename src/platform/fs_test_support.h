// Operating-system helpers that the scanner's tests need to build awkward folders and to look at
// them through an unprivileged user's eyes.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace moss {

bool running_as_root();

// Creates a named pipe; false on failure.
bool make_fifo(const std::string& path);

// Runs `body` in a forked child that has dropped to user and group nobody, and returns what the
// body returned; nothing when the child could not be made or did not finish. Only works as root.
std::optional<std::string> run_as_nobody(const std::function<std::string()>& body);

}  // namespace moss
