// Advisory locks between processes (flock): a lock file that serialises a read-modify-write of
// shared files, and the test whether a temporary file is still being written.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/unique_fd.h"
#include "util/result.h"

namespace moss {

// An exclusive lock on a file, released when dropped (or when the process ends, however it ends).
class FileLock {
  public:
    // Locks `file`, creating it when missing, waiting up to `max_wait` while another process holds
    // the lock; after that, a failure naming the file. A link in its place is never followed, so
    // nothing is created or locked elsewhere. When the file cannot be opened or locked (a folder or
    // a link in its place, no access, a file system without locks) the lock holds nothing and the
    // caller goes on unprotected: refusing would stop every change for good, where nothing could
    // be done better.
    static Result<FileLock, std::string> acquire(const std::filesystem::path& file,
                                                 std::chrono::milliseconds max_wait);

    // False when going on without the lock (see `acquire`).
    bool held() const { return fd_.get() >= 0; }

  private:
    explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

// Takes the lock of a just-created file that is being written, so that `remove_unless_locked`
// leaves it alone; it goes with the descriptor. False when such a removal took the file before
// the lock or is taking it now: the writer makes another. Where there are no locks it is true and
// the file only unprotected.
bool lock_file_being_written(int fd);

// Removes `file` (a link itself, never what it leads to) unless another process holds its lock.
// True when it was removed.
bool remove_unless_locked(const std::filesystem::path& file);

}  // namespace moss
