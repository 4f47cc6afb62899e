#include "platform/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/file_lock.h"
#include "platform/fs_error.h"

namespace moss {

namespace {

// The folder is synced too so that the rename itself survives a crash.
void sync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A sweep takes a new file before its lock only now and then; this many in a row is no sweep.
constexpr int kMaxCreateAttempts = 100;

// The same limit on links in a row as the kernel's.
constexpr int MAX_LINKS = 40;

// The file that `target` leads to through symbolic links (a link's missing target included).
Result<std::filesystem::path, std::string> final_target(std::filesystem::path target) {
    for (int hops = 0; hops < MAX_LINKS; ++hops) {
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            return target;  // not a link (or nothing there): this is the file to write
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return Unexpected(os_error_text(ELOOP));
}

}  // namespace

Result<AtomicFile, std::string> AtomicFile::create(const std::filesystem::path& link_or_file) {
    auto target = final_target(link_or_file);
    if (!target) {
        return Unexpected(target.error());
    }
    std::string pattern;
    int fd = -1;
    // Marks the file as being written, so that a sweep of leftovers from killed writes passes it.
    // A sweep may take the new file before it is marked; then another is made.
    for (int attempt = 0;; ++attempt) {
        pattern = target->native() + ".tmp-XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            return Unexpected(os_error_text(errno));
        }
        if (lock_file_being_written(fd)) {
            break;
        }
        ::close(fd);
        if (attempt == kMaxCreateAttempts) {
            return Unexpected(pattern + ": removed by another process while being created");
        }
    }
    AtomicFile file(fd, std::move(*target), std::filesystem::path(pattern));
    struct stat existing {};
    if (::stat(file.target_.c_str(), &existing) == 0 &&
        ::fchmod(fd, existing.st_mode & 07777) != 0) {
        return Unexpected(os_error_text(errno));
    }
    return file;
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      committed_(std::exchange(other.committed_, true)) {}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!committed_) {
        ::unlink(temporary_.c_str());
        committed_ = true;
    }
}

Result<void, std::string> AtomicFile::write(const void* data, std::size_t size) {
    assert(fd_ >= 0 && "Write to an AtomicFile only before commit()");
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Unexpected(os_error_text(errno));
        }
        if (written == 0) {
            return Unexpected(std::string("failed to write whole buffer"));
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

Result<void, std::string> AtomicFile::sync() {
    assert(fd_ >= 0 && "Sync an AtomicFile only before commit()");
    if (::fsync(fd_) != 0) {
        return Unexpected(os_error_text(errno));
    }
    return {};
}

Result<void, std::string> AtomicFile::commit() {
    assert(fd_ >= 0 && "Commit an AtomicFile once");
    if (::fsync(fd_) != 0) {
        int error = errno;
        discard();
        return Unexpected(os_error_text(error));
    }
    int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) {
        int error = errno;
        discard();
        return Unexpected(os_error_text(error));
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        int error = errno;
        discard();
        return Unexpected(os_error_text(error));
    }
    committed_ = true;
    sync_folder(target_.parent_path());
    return {};
}

Result<void, std::string> write_file_atomically(const std::filesystem::path& target,
                                                std::string_view contents) {
    auto file = AtomicFile::create(target);
    if (!file) {
        return Unexpected(file.error());
    }
    if (auto written = file->write(contents.data(), contents.size()); !written) {
        return written;
    }
    return file->commit();
}

}  // namespace moss
