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
    // Creates `file` when missing and locks it, waiting up to `max_wait` while another process
    // holds the lock; after that, a failure naming the file. On a file system without locks it
    // goes on unlocked, as nothing could be done better there.
    static Result<FileLock, std::string> acquire(const std::filesystem::path& file,
                                                 std::chrono::milliseconds max_wait);

  private:
    explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

// Takes the lock of a just-created file that is being written, so that `remove_unless_locked`
// leaves it alone; it goes with the descriptor. Failures are ignored: the file is then only
// unprotected.
void lock_file_being_written(int fd);

// Removes `file` (a link itself, never what it leads to) unless another process holds its lock.
// True when it was removed.
bool remove_unless_locked(const std::filesystem::path& file);

}  // namespace moss
