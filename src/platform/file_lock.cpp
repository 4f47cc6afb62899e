#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace moss {

namespace {

constexpr std::chrono::milliseconds kRetryPause{10};

// Asks once without waiting: 0 when locked, else the errno.
int try_lock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

}  // namespace

Result<FileLock, std::string> FileLock::acquire(const std::filesystem::path& file,
                                                std::chrono::milliseconds max_wait) {
    int fd;
    do {
        fd = ::open(file.c_str(),
                    O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return FileLock{UniqueFd()};
    }
    UniqueFd held(fd);
    const auto deadline = std::chrono::steady_clock::now() + max_wait;
    for (;;) {
        const int error = try_lock(fd);
        if (error == 0) {
            return FileLock{std::move(held)};
        }
        if (error != EWOULDBLOCK) {
            return FileLock{UniqueFd()};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return Unexpected(file.native() + ": still locked by another process");
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

bool lock_file_being_written(int fd) {
    if (try_lock(fd) == EWOULDBLOCK) {
        return false;
    }
    struct stat meta {};
    return ::fstat(fd, &meta) != 0 || meta.st_nlink > 0;
}

bool remove_unless_locked(const std::filesystem::path& file) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A link (ELOOP) has no lock of ours to ask: it is removed as it is.
        return errno == ELOOP && ::unlink(file.c_str()) == 0;
    }
    const UniqueFd held(fd);
    // Removed while still held, so that no writer can take the file in between.
    return try_lock(held.get()) != EWOULDBLOCK && ::unlink(file.c_str()) == 0;
}

}  // namespace moss
