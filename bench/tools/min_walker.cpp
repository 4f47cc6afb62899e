// min_walker: the smallest reasonable parallel folder walker, the baseline of the scan benchmark.
//
//   min_walker [-j THREADS] ROOT
//
// THREADS (default: the number of online logical processors) threads share one stack of folders.
// Each folder is opened with O_DIRECTORY and read with getdents64; the entry type comes from
// d_type, and only non-folders (or DT_UNKNOWN entries) get a statx relative to the folder's fd.
// Symbolic links are neither followed nor counted; a subfolder that is a mount point (from
// /proc/self/mountinfo, read once) is not entered. It counts what the scanner counts: every
// non-folder entry as a file with its length and its allocated size (st_blocks * 512), and every
// folder entered, the root included.
//
// Output, one "key value" per line: files, dirs, bytes, disk_bytes, errors, skipped, threads.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

struct linux_dirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

struct alignas(64) Counts {
    uint64_t files = 0;
    uint64_t dirs = 0;
    uint64_t bytes = 0;
    uint64_t disk_bytes = 0;
    uint64_t errors = 0;
    uint64_t skipped = 0;
};

// mountinfo escapes space, tab, newline and backslash as \ooo.
std::string unescape_octal(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3') {
            out.push_back(
                static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::unordered_set<std::string> read_mount_points() {
    std::unordered_set<std::string> points;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        // Fields: id parent major:minor root mount-point ...
        size_t pos = 0;
        for (int field = 0; field < 4 && pos != std::string::npos; ++field) {
            pos = line.find(' ', pos);
            if (pos != std::string::npos)
                ++pos;
        }
        if (pos == std::string::npos)
            continue;
        size_t end = line.find(' ', pos);
        points.insert(unescape_octal(line.substr(pos, end - pos)));
    }
    return points;
}

class Walker {
  public:
    Walker(std::string root, unsigned threads)
        : mounts_(read_mount_points()), counts_(threads), threads_(threads) {
        stack_.push_back(std::move(root));
        pending_ = 1;
    }

    Counts run() {
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads_; ++t)
            pool.emplace_back([this, t] { work(t); });
        work(0);
        for (auto& t : pool)
            t.join();
        Counts total;
        for (const Counts& c : counts_) {
            total.files += c.files;
            total.dirs += c.dirs;
            total.bytes += c.bytes;
            total.disk_bytes += c.disk_bytes;
            total.errors += c.errors;
            total.skipped += c.skipped;
        }
        return total;
    }

  private:
    void work(unsigned index) {
        Counts& counts = counts_[index];
        std::vector<char> buffer(64 * 1024);
        std::vector<std::string> found;
        std::string path;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !stack_.empty() || pending_ == 0; });
                if (stack_.empty())
                    return;
                path = std::move(stack_.back());
                stack_.pop_back();
            }
            list(path, counts, buffer, found);
            std::lock_guard lock(mutex_);
            pending_ += found.size();
            pending_ -= 1;
            for (auto& f : found)
                stack_.push_back(std::move(f));
            if (pending_ == 0) {
                ready_.notify_all();
            } else {
                for (size_t k = 0; k < found.size() && k < threads_; ++k)
                    ready_.notify_one();
            }
            found.clear();
        }
    }

    void list(const std::string& path, Counts& counts, std::vector<char>& buffer,
              std::vector<std::string>& found) {
        int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            ++counts.errors;
            return;
        }
        ++counts.dirs;
        for (;;) {
            long n = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
            if (n <= 0)
                break;  // a failure mid-listing keeps what was read
            for (long off = 0; off < n;) {
                auto* d = reinterpret_cast<linux_dirent64*>(buffer.data() + off);
                off += d->d_reclen;
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                    continue;
                unsigned char type = d->d_type;
                struct statx st;
                bool have_stat = false;
                if (type == DT_UNKNOWN) {
                    if (statx(fd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE | STATX_BLOCKS,
                              &st) != 0) {
                        ++counts.errors;
                        continue;
                    }
                    have_stat = true;
                    type = S_ISDIR(st.stx_mode) ? DT_DIR : S_ISLNK(st.stx_mode) ? DT_LNK : DT_REG;
                }
                if (type == DT_LNK)
                    continue;
                if (type == DT_DIR) {
                    std::string child = path;
                    if (child.back() != '/')
                        child.push_back('/');
                    child += name;
                    if (mounts_.count(child) != 0) {
                        ++counts.skipped;
                        continue;
                    }
                    found.push_back(std::move(child));
                    continue;
                }
                if (!have_stat &&
                    statx(fd, name, AT_SYMLINK_NOFOLLOW, STATX_SIZE | STATX_BLOCKS, &st) != 0) {
                    ++counts.errors;
                    continue;
                }
                ++counts.files;
                counts.bytes += st.stx_size;
                counts.disk_bytes += st.stx_blocks * 512;
            }
        }
        close(fd);
    }

    std::unordered_set<std::string> mounts_;
    std::vector<Counts> counts_;
    unsigned threads_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::string> stack_;
    uint64_t pending_ = 0;  // folders queued or being listed
};

}  // namespace

int main(int argc, char** argv) {
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    unsigned threads = online > 0 ? static_cast<unsigned>(online) : 1;
    const char* root = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc) {
            threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            root = argv[i];
        }
    }
    if (root == nullptr || threads == 0) {
        std::fprintf(stderr, "usage: min_walker [-j THREADS] ROOT\n");
        return 2;
    }
    // Mount points are absolute and resolved, so the walk starts from the resolved root.
    char resolved[PATH_MAX];
    if (realpath(root, resolved) == nullptr) {
        std::fprintf(stderr, "min_walker: %s: %s\n", root, std::strerror(errno));
        return 1;
    }
    Counts c = Walker(resolved, threads).run();
    std::printf(
        "files %lu\ndirs %lu\nbytes %lu\ndisk_bytes %lu\nerrors %lu\nskipped %lu\nthreads %u\n",
        static_cast<unsigned long>(c.files), static_cast<unsigned long>(c.dirs),
        static_cast<unsigned long>(c.bytes), static_cast<unsigned long>(c.disk_bytes),
        static_cast<unsigned long>(c.errors), static_cast<unsigned long>(c.skipped), threads);
    return c.errors == 0 ? 0 : 1;
}
