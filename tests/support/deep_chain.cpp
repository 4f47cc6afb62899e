/*
 * Builds and removes a chain of nested folders through folder descriptors, opening each level
 * relative to the one above so no whole path is passed to the system. The constructor creates,
 * opens and fills each level in turn; the destructor reopens the levels from the root and empties
 * them bottom up. Both sides find levels by name(), so they must agree on name_size_.
 */
#include "support/deep_chain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace moss::testing {

namespace {

// Reports errno as left by the last system call before this one.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Opens every level in turn; element k is the folder above level k.
std::vector<int> open_levels(const std::filesystem::path& root, const DeepChain& chain,
                             std::size_t depth) {
    std::vector<int> fds;
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Stops at the first level that fails to open, so a partial chain yields fewer descriptors:
    // depth 2 gives root, level 0, level 1.
    for (std::size_t k = 0; fd >= 0; ++k) {
        fds.push_back(fd);
        if (k == depth) {
            break;
        }
        fd = ::openat(fd, chain.name(k).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return fds;
}

}  // namespace

DeepChain::DeepChain(std::filesystem::path root, std::size_t depth, std::size_t name_size,
                     std::size_t file_size)
    : root_(std::move(root)), depth_(depth), name_size_(name_size) {
    int at = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) {
        fail("open " + root_.string());
    }
    const std::string content(file_size, 'x');
    for (std::size_t k = 0; k < depth_; ++k) {
        const std::string level = name(k);
        if (::mkdirat(at, level.c_str(), 0755) != 0) {
            ::close(at);
            fail("mkdirat " + level);
        }
        // Opened before `at` is closed, since the name is relative to it.
        const int next = ::openat(at, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        if (next < 0) {
            fail("openat " + level);
        }
        at = next;
        const int file = ::openat(at, "f", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = file >= 0 && ::write(file, content.data(), content.size()) ==
                                              static_cast<ssize_t>(content.size());
        if (file >= 0) {
            ::close(file);
        }
        if (!written) {
            ::close(at);
            fail("write f");
        }
    }
    ::close(at);
}

DeepChain::~DeepChain() {
    std::vector<int> fds = open_levels(root_, *this, depth_);
    // Counts down from the deepest level opened.
    for (std::size_t k = fds.size(); k-- > 0;) {
        // The root holds no "f".
        if (k != 0) {
            ::unlinkat(fds[k], "f", 0);
        }
        // Folder name(k) sits in fds[k] and is removed only when it was itself opened, and so
        // already emptied.
        if (k + 1 < fds.size()) {
            ::unlinkat(fds[k], name(k).c_str(), AT_REMOVEDIR);
        }
        ::close(fds[k]);
    }
}

std::string DeepChain::name(std::size_t level) const {
    std::string out = std::to_string(level) + "-";
    // Pads with a letter by level: level 3, name_size 6 gives "3-dddd".
    out.resize(name_size_, static_cast<char>('a' + level % 26));
    return out;
}

std::string DeepChain::relative(std::size_t level) const {
    std::string out;
    // With name_size 4, relative(1) is "0-aa/1-bb".
    for (std::size_t k = 0; k <= level; ++k) {
        if (k != 0) {
            out += '/';
        }
        out += name(k);
    }
    return out;
}

}  // namespace moss::testing
