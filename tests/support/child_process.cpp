/*
 * Forks children so that checks can run under other conditions, and passes back only an exit code
 * or a string, since nothing else survives the fork. run_in_child and run_for_text do the forking
 * and waiting. run_unprivileged, run_with_file_size_limit and run_as_nobody give them a prepare
 * step that changes the child's user or limits, and that step exits with 77 or 2 when it fails.
 * Children leave through _exit, so the parent's destructors and buffered output are not run a
 * second time.
 */
#include "support/child_process.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace moss::testing {

bool running_as_root() {
    return ::geteuid() == 0;
}

bool drop_to_nobody() {
    // The groups go first and the group id before the user id, because once the user is nobody the
    // other two changes would be refused.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

bool make_fifo(const std::filesystem::path& path) {
    // Mode 0644: the owner may read and write, everyone else may only read.
    return ::mkfifo(path.c_str(), 0644) == 0;
}

std::optional<int> run_in_child(const std::function<void()>& prepare,
                                const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        // prepare may end the child itself through _exit; otherwise check's return value becomes
        // the exit code, of which the parent sees only the low 8 bits.
        prepare();
        ::_exit(check());
    }
    int status = 0;
    // A failed wait, and a child killed by a signal, both give none rather than a code.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

void give_to_nobody(const std::filesystem::path& folder) {
    std::error_code ignored;
    (void)::chown(folder.c_str(), kNobody, kNobody);
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        (void)::lchown(it->path().c_str(), kNobody, kNobody);
    }
}

std::optional<int> run_unprivileged(const std::filesystem::path& folder,
                                    const std::function<int()>& check) {
    if (!running_as_root()) {
        // When not root, the check runs in this process with the rights it already has, and no
        // fork takes place.
        return check();
    }
    give_to_nobody(folder);
    return run_in_child(
        [] {
            if (!drop_to_nobody()) {
                ::_exit(77);
            }
        },
        check);
}

std::optional<int> run_with_file_size_limit(rlim_t bytes, const std::function<int()>& check) {
    return run_in_child(
        [bytes] {
            // With SIGXFSZ ignored, a write past the limit fails with an error the check can see,
            // instead of killing the child.
            std::signal(SIGXFSZ, SIG_IGN);
            // The soft and hard limits are the same, so the check cannot raise its own limit.
            rlimit limit{bytes, bytes};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(77);
            }
        },
        check);
}

std::optional<std::string> run_as_nobody(const std::function<std::string()>& body) {
    return run_for_text(
        [] {
            if (!drop_to_nobody()) {
                ::_exit(2);
            }
        },
        body);
}

std::optional<std::string> run_for_text(const std::function<void()>& prepare,
                                        const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        prepare();
        // body runs only after prepare has succeeded. Short writes are resumed until all the text
        // is sent; a failed write exits with 3, which makes the parent return none.
        const std::string out = body();
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) {
                ::_exit(3);
            }
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    // Read while the child runs, so that a long report cannot fill the pipe and stall it.
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (;;) {
        // Reads until end of file, which comes once the child's write end closes when it exits.
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    // Any non-zero exit, such as 2 from run_as_nobody's prepare step or 3 from a failed write,
    // gives none even if some text arrived.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace moss::testing
