// Runs a check in a forked child: as user nobody when the tests run as root (root ignores file
// permissions), or with a cap on the size of files it may write. The child's exit code is the
// result; gtest assertions do not cross the fork, so the check returns its own code.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>

namespace moss::testing {

inline constexpr uid_t kNobody = 65534;

inline std::optional<int> run_in_child(const std::function<void()>& prepare,
                                       const std::function<int()>& check) {
    pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        prepare();
        ::_exit(check());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

// Gives `folder` and everything in it to nobody when running as root, then runs `check` as
// nobody. Exit code 77 means the child could not drop its rights.
inline std::optional<int> run_unprivileged(const std::filesystem::path& folder,
                                           const std::function<int()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    std::error_code ignored;
    (void)::chown(folder.c_str(), kNobody, kNobody);
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        (void)::lchown(it->path().c_str(), kNobody, kNobody);
    }
    return run_in_child(
        [] {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(77);
            }
        },
        check);
}

// Runs `check` in a child that may write files of at most `bytes` bytes (a full disk, in effect).
inline std::optional<int> run_with_file_size_limit(rlim_t bytes,
                                                   const std::function<int()>& check) {
    return run_in_child(
        [bytes] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(77);
            }
        },
        check);
}

}  // namespace moss::testing
