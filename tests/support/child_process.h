// Running a check in a forked child: as user nobody (root ignores file permissions), or with a cap
// on the size of the files it may write. gtest assertions do not cross the fork, so each check
// hands back its own exit code or text.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace moss::testing {

inline constexpr uid_t kNobody = 65534;

bool running_as_root();

// Drops every group and becomes user and group nobody; false when that is refused.
bool drop_to_nobody();

// Creates a named pipe; false on failure.
bool make_fifo(const std::filesystem::path& path);

// Gives `folder` and everything in it (links themselves, not what they lead to) to user nobody.
void give_to_nobody(const std::filesystem::path& folder);

// Runs `prepare` and then `check` in a forked child; the child's exit code, or nothing when the
// child could not be made or did not exit normally.
std::optional<int> run_in_child(const std::function<void()>& prepare,
                                const std::function<int()>& check);

// Gives `folder` and everything in it to nobody when running as root, then runs `check` as
// nobody. Exit code 77 means the child could not drop its rights.
std::optional<int> run_unprivileged(const std::filesystem::path& folder,
                                    const std::function<int()>& check);

// Runs `check` in a child that may write files of at most `bytes` bytes (a full disk, in effect).
std::optional<int> run_with_file_size_limit(rlim_t bytes, const std::function<int()>& check);

// Runs `body` as nobody in a forked child and returns the text it produced; nothing when the
// child could not be made, could not drop its rights or did not finish. Only works as root.
std::optional<std::string> run_as_nobody(const std::function<std::string()>& body);

// Runs `prepare` and then `body` in a forked child and returns the text `body` produced; nothing
// when the child could not be made or did not finish.
std::optional<std::string> run_for_text(const std::function<void()>& prepare,
                                        const std::function<std::string()>& body);

}  // namespace moss::testing
