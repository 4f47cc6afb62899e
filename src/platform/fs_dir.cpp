#include "platform/fs_dir.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace moss {

namespace {

constexpr std::size_t LISTING_BUFFER = 64 * 1024;

// The record layout getdents64 fills.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

Result<FileMeta, int> stat_at(int dirfd, const char* name) {
    struct statx sx;
    const unsigned mask = STATX_SIZE | STATX_BLOCKS | STATX_MTIME;
    if (statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, mask, &sx) != 0) {
        return Unexpected(errno);
    }
    FileMeta meta;
    meta.size = static_cast<std::int64_t>(sx.stx_size);
    meta.disk_size = static_cast<std::int64_t>(sx.stx_blocks * 512);
    meta.modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(sx.stx_mtime.tv_sec) +
            std::chrono::nanoseconds(sx.stx_mtime.tv_nsec)));
    return meta;
}

EntryType type_from_mode(mode_t mode) {
    if (S_ISDIR(mode)) {
        return EntryType::Directory;
    }
    if (S_ISLNK(mode)) {
        return EntryType::Symlink;
    }
    return EntryType::Other;
}

}  // namespace

Result<DirReader, int> DirReader::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Unexpected(errno);
    }
    return DirReader(fd);
}

DirReader& DirReader::operator=(DirReader&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

DirReader::~DirReader() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void DirReader::read_all(std::vector<char>& buffer, std::string& names,
                         std::vector<RawEntry>& out) {
    if (buffer.size() < LISTING_BUFFER) {
        buffer.resize(LISTING_BUFFER);
    }
    for (;;) {
        const long n = syscall(SYS_getdents64, fd_, buffer.data(), buffer.size());
        if (n <= 0) {
            return;  // end of the listing, or a read error that ends it quietly
        }
        for (long pos = 0; pos < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(buffer.data() + pos);
            pos += d->d_reclen;
            const char* name = d->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
                continue;
            }
            EntryType type = EntryType::Other;
            switch (d->d_type) {
                case DT_DIR:
                    type = EntryType::Directory;
                    break;
                case DT_LNK:
                    type = EntryType::Symlink;
                    break;
                case DT_UNKNOWN: {
                    struct stat st;
                    if (fstatat(fd_, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                        type = type_from_mode(st.st_mode);
                    }
                    break;
                }
                default:
                    break;
            }
            const std::size_t len = std::strlen(name);
            out.push_back(RawEntry{static_cast<std::uint32_t>(names.size()),
                                   static_cast<std::uint32_t>(len), type});
            names.append(name, len);
        }
    }
}

Result<FileMeta, int> DirReader::stat_entry(const char* name) const {
    return stat_at(fd_, name);
}

Result<FileMeta, int> stat_path(const std::string& path) {
    return stat_at(AT_FDCWD, path.c_str());
}

}  // namespace moss
