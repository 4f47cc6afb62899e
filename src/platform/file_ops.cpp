/*
 * Thin wrappers over POSIX calls for reading, testing, removing and renaming files and creating
 * folders, each failure turned into the system's text by os_error_text. Every read goes through
 * open_regular_file, which opens without blocking and refuses anything but a regular file before a
 * byte is read. read_whole_file then reads to the end under a size cap, while ReadFile keeps the
 * descriptor for reads in chunks. The remaining functions are single system calls.
 */
#include "platform/file_ops.h"

#include "platform/fs_error.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

namespace moss {

// The error_code's value is handed to os_error_text as an errno number, like the raw calls' errno
// below.
Result<void, std::string> create_folders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Unexpected(os_error_text(error.value()));
    }
    return {};
}

namespace {

// Opens without waiting (a named pipe would wait for a writer for good) and keeps only regular
// files: pipes, devices and folders are refused before anything is read.
Result<int, std::string> open_regular_file(const std::filesystem::path& file, struct stat& info) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return Unexpected(os_error_text(errno));
    }
    // fstat on the opened descriptor checks the very file that was opened, not whatever the name
    // leads to afterwards.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return Unexpected(os_error_text(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Unexpected(std::string("not a regular file"));
    }
    return fd;
}

}  // namespace

Result<std::string, std::string> read_whole_file(const std::filesystem::path& file,
                                                 std::size_t max_size) {
    struct stat info {};
    auto opened = open_regular_file(file, info);
    if (!opened) {
        return Unexpected(opened.error());
    }
    const int fd = *opened;
    // Closes the descriptor on every return below: the size refusal, a read error and success
    // alike.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const std::string too_large = "larger than " + std::to_string(max_size) + " bytes";
    // A file already above the cap is refused from its metadata alone, before any read.
    if (static_cast<std::uint64_t>(info.st_size) > max_size) {
        return Unexpected(too_large);
    }
    std::string contents;
    char chunk[8192];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Unexpected(os_error_text(errno));
        }
        if (count == 0) {
            return contents;
        }
        // The file may grow while it is read.
        if (contents.size() + static_cast<std::size_t>(count) > max_size) {
            return Unexpected(too_large);
        }
        contents.append(chunk, static_cast<std::size_t>(count));
    }
}

Result<bool, std::string> path_exists(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return true;
    }
    // Only ENOENT may still mean a missing name; EACCES, ELOOP and the like are reported as
    // failures.
    const int error = errno;
    if (error != ENOENT) {
        return Unexpected(os_error_text(error));
    }
    // stat followed links, so lstat tells a name that is truly absent (false) from a link whose
    // target is missing.
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    std::error_code unread;
    const std::filesystem::path target = std::filesystem::read_symlink(path, unread);
    return Unexpected("symbolic link to a missing file" +
                      (unread ? std::string() : " (" + target.string() + ")"));
}

Result<void, std::string> remove_file(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0) {
        return Unexpected(os_error_text(errno));
    }
    return {};
}

Result<void, std::string> remove_file_unless_gone(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        return Unexpected(file.string() + ": " + os_error_text(errno));
    }
    return {};
}

Result<void, std::string> rename_no_replace(const std::filesystem::path& from,
                                            const std::filesystem::path& to) {
    // AT_FDCWD makes relative paths resolve against the current folder, as a plain rename would.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        return Unexpected(os_error_text(errno));
    }
    return {};
}

Result<ReadFile, std::string> ReadFile::open(const std::filesystem::path& file) {
    struct stat info {};
    auto opened = open_regular_file(file, info);
    if (!opened) {
        return Unexpected(opened.error());
    }
    return ReadFile(*opened);
}

ReadFile::ReadFile(ReadFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadFile& ReadFile::operator=(ReadFile&& other) noexcept {
    // The self-move guard keeps the descriptor from being closed and then handed back to itself.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

ReadFile::~ReadFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Result<std::size_t, std::string> ReadFile::read_some(void* buffer, std::size_t size) {
    for (;;) {
        ssize_t count = ::read(fd_, buffer, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            return Unexpected(os_error_text(errno));
        }
    }
}

}  // namespace moss
