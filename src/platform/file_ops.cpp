#include "platform/file_ops.h"

#include "platform/fs_error.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace moss {

Result<void, std::string> create_folders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Unexpected(os_error_text(error.value()));
    }
    return {};
}

Result<std::string, std::string> read_whole_file(const std::filesystem::path& file) {
    auto opened = ReadFile::open(file);
    if (!opened) {
        return Unexpected(opened.error());
    }
    std::string contents;
    char chunk[8192];
    for (;;) {
        auto count = opened->read_some(chunk, sizeof chunk);
        if (!count) {
            return Unexpected(count.error());
        }
        if (*count == 0) {
            return contents;
        }
        contents.append(chunk, *count);
    }
}

bool has_readable_metadata(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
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
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        return Unexpected(os_error_text(errno));
    }
    return {};
}

Result<ReadFile, std::string> ReadFile::open(const std::filesystem::path& file) {
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return Unexpected(os_error_text(errno));
    }
    return ReadFile(fd);
}

ReadFile::ReadFile(ReadFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadFile& ReadFile::operator=(ReadFile&& other) noexcept {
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
