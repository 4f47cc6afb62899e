/*
 * Test helpers that report whether the process runs as root, make a named pipe, and run a function
 * in a forked child that drops to user and group 65534 and streams its string result back to the
 * parent through a pipe.
 */
#include "platform/fs_test_support.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

namespace moss {

namespace {

constexpr uid_t NOBODY = 65534;

}  // namespace

bool running_as_root() {
    return geteuid() == 0;
}

bool make_fifo(const std::string& path) {
    return mkfifo(path.c_str(), 0644) == 0;
}

std::optional<std::string> run_as_nobody(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        // Groups go before the user id, because once the user is nobody the process can no longer
        // change them; any failure here exits with 2.
        if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0) {
            _exit(2);
        }
        const std::string out = body();
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) {
                _exit(3);
            }
            done += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    // Closing the parent's write end lets read return 0 once the child's copy is closed.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // A failed drop (exit 2), a failed write (exit 3) or a signal makes the whole result nothing,
    // even if some text arrived.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace moss
