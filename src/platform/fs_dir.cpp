/*
 * Reads folders for a scan through raw Linux calls: a DirReader holds one open folder descriptor,
 * lists it in bulk with getdents64 into caller-kept buffers, and stats entries relative to it with
 * statx. open_below opens sub-folders relative to an open base through openat2, which refuses
 * every link and any escape from the base, or else through one openat per name with O_NOFOLLOW,
 * and splits paths longer than PATH_PIECE into pieces opened one after another. Entry types come
 * from the listing's d_type where it is set, otherwise from fstatat.
 */
#include "platform/fs_dir.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/unique_fd.h"

namespace moss {

namespace {

// One getdents64 call fills at most this many bytes; a larger folder takes several calls.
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
    // AT_SYMLINK_NOFOLLOW reports a link's own metadata; AT_STATX_DONT_SYNC lets a network file
    // system answer from its cache rather than refetch.
    if (statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, mask, &sx) != 0) {
        return Unexpected(errno);
    }
    FileMeta meta;
    meta.size = static_cast<std::int64_t>(sx.stx_size);
    // stx_blocks counts 512-byte units whatever the file system's block size: 8 blocks give 4096
    // bytes.
    meta.disk_size = static_cast<std::int64_t>(sx.stx_blocks * 512);
    meta.modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(sx.stx_mtime.tv_sec) +
            std::chrono::nanoseconds(sx.stx_mtime.tv_nsec)));
    return meta;
}

// Leaves room below PATH_MAX for the terminating byte.
constexpr std::size_t PATH_PIECE = PATH_MAX - 256;

// One name at a time, for kernels without openat2: O_NOFOLLOW at every step refuses a link.
int open_by_components(int dirfd, const std::string& relative, int flags) {
    UniqueFd current(-1);
    int at = dirfd;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = relative.find('/', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = relative.size();
        }
        const std::string name = relative.substr(start, end - start);
        // Steps before the last open as O_PATH handles, enough to resolve the next name from;
        // every step must be a folder and not a link.
        const int step_flags = (last ? flags : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        // An empty name, from a leading, doubled or trailing slash or an empty path, stays in the
        // folder reached so far.
        UniqueFd next(openat(at, name.empty() ? "." : name.c_str(), step_flags));
        if (next.get() < 0) {
            return -1;
        }
        if (last) {
            // The caller owns the returned descriptor; the intermediate ones close as current is
            // replaced or goes out of scope.
            return next.release();
        }
        current = std::move(next);
        at = current.get();
        start = end + 1;
    }
}

// The kernel resolves the whole relative path at once and refuses every link on it.
int open_without_links(int dirfd, const std::string& relative, int flags) {
    struct open_how how {};
    how.flags = static_cast<std::uint64_t>(flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // RESOLVE_BENEATH also refuses absolute paths and any ".." that would leave dirfd.
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
    const char* name = relative.empty() ? "." : relative.c_str();
    const long fd = syscall(SYS_openat2, dirfd, name, &how, sizeof how);
    // Only ENOSYS and EPERM fall back to the walk by names; any other failure returns -1 with
    // errno left for the caller.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) {
        return static_cast<int>(fd);
    }
    return open_by_components(dirfd, relative, flags);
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

Result<DirReader, int> DirReader::open_below(const DirReader& base, std::string_view relative) {
    // A path longer than the system takes at once is opened piece by piece, each piece relative
    // to the folder the one before it reached.
    UniqueFd at(-1);
    int from = base.fd_;
    // With PATH_MAX 4096, PATH_PIECE is 3840: a 5000-byte path is cut at its last slash at or
    // before byte 3840, that prefix is opened as an O_PATH handle, and the rest is opened from it.
    while (relative.size() > PATH_PIECE) {
        const std::size_t cut = relative.rfind('/', PATH_PIECE);
        // No slash to cut at, or one only at the very start, leaves a single name too long to
        // open.
        if (cut == std::string_view::npos || cut == 0) {
            return Unexpected(ENAMETOOLONG);
        }
        UniqueFd next(open_without_links(from, std::string(relative.substr(0, cut)), O_PATH));
        if (next.get() < 0) {
            return Unexpected(errno);
        }
        at = std::move(next);
        from = at.get();
        relative.remove_prefix(cut + 1);
    }
    const int fd = open_without_links(from, std::string(relative), O_RDONLY);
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
                // File systems that leave d_type unset need a stat that does not follow links; if
                // that fails the entry stays Other.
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
            // Names are appended with no terminator, so offset and size locate each one in names;
            // both are narrowed to 32 bits.
            out.push_back(RawEntry{static_cast<std::uint32_t>(names.size()),
                                   static_cast<std::uint32_t>(len), type});
            names.append(name, len);
        }
    }
}

Result<FileMeta, int> DirReader::stat_entry(const char* name) const {
    return stat_at(fd_, name);
}

}  // namespace moss
