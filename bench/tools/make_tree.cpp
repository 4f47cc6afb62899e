// make_tree: builds the synthetic tree that the whole-run scan benchmark walks.
//
//   make_tree [--files N] [--dirs N] [--seed S] [--threads T] DIR
//
// Creates DIR/tree (DIR/tree itself plus N folders below it, N files among them) and, once every
// entry exists, the marker DIR/tree.done holding the parameters and the expected totals. A second
// run with the same parameters finds the marker and does nothing; a run after an interruption
// rewrites the same entries (creation is idempotent), so a half-made tree is completed.
//
// The layout is fixed by the seed alone: folder structure and file counts come from one
// sequential generator, the contents of each folder from a generator seeded by the folder's index,
// so the thread schedule never changes the result.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    uint64_t files = 1'000'000;
    uint64_t dirs = 100'000;
    uint64_t seed = 20261214;
    unsigned threads = 0;
    std::string dir;
};

// splitmix64: tiny, fast and identical on every platform, which std:: distributions are not.
struct Rng {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
    uint64_t between(uint64_t lo, uint64_t hi) { return lo + below(hi - lo + 1); }
};

// Folders below this many files are listed and measured inline by the scanner's directory
// workers; larger ones go to its metadata pool. The tree has both kinds.
constexpr uint64_t kSmallDirThreshold = 100;
constexpr int kPathBudget = 3000;  // well under PATH_MAX, so every tool can reach every entry
constexpr uint64_t kFifoCount = 20;
constexpr unsigned kChainDepths[] = {100, 100, 200, 400};

struct Dir {
    uint64_t parent;
    std::string path;
    unsigned depth;
    uint64_t file_count = 0;
};

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "make_tree: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

std::string odd_name(Rng& rng, const char* prefix, uint64_t n) {
    char buf[300];
    uint64_t pick = rng.below(1000);
    if (pick < 20) {
        std::snprintf(buf, sizeof buf, "%s with spaces %" PRIu64 ".txt", prefix, n);
    } else if (pick < 30) {
        std::snprintf(buf, sizeof buf, "\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb %" PRIu64, n);  // "файл"
    } else if (pick < 35) {
        // Bytes that are not UTF-8: a lone continuation byte and a truncated sequence.
        std::snprintf(buf, sizeof buf, "bad\xff\xfe%s\xc3%" PRIu64, prefix, n);
    } else if (pick < 36) {
        int len = std::snprintf(buf, sizeof buf, "%s%" PRIu64 "_", prefix, n);
        size_t want = 200 + rng.below(56);  // up to NAME_MAX (255)
        std::string s(buf, static_cast<size_t>(len));
        s.append(want - s.size(), 'L');
        return s;
    } else {
        std::snprintf(buf, sizeof buf, "%s%06" PRIu64, prefix, n);
    }
    return buf;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> uint64_t {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "make_tree: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return std::strtoull(argv[++i], nullptr, 10);
        };
        if (a == "--files") {
            o.files = value();
        } else if (a == "--dirs") {
            o.dirs = value();
        } else if (a == "--seed") {
            o.seed = value();
        } else if (a == "--threads") {
            o.threads = static_cast<unsigned>(value());
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr,
                         "usage: make_tree [--files N] [--dirs N] [--seed S] [--threads T] DIR\n");
            std::exit(2);
        } else {
            o.dir = a;
        }
    }
    if (o.dir.empty()) {
        std::fprintf(stderr,
                     "usage: make_tree [--files N] [--dirs N] [--seed S] [--threads T] DIR\n");
        std::exit(2);
    }
    uint64_t chain_dirs = 0;
    for (unsigned d : kChainDepths)
        chain_dirs += d;
    if (o.dirs < chain_dirs + 100 || o.files < kFifoCount + 100) {
        std::fprintf(stderr, "make_tree: need at least %" PRIu64 " dirs and %" PRIu64 " files\n",
                     chain_dirs + 100, kFifoCount + 100);
        std::exit(2);
    }
    if (o.threads == 0)
        o.threads = std::max(4u, 2 * std::thread::hardware_concurrency());
    return o;
}

std::vector<Dir> plan_dirs(const Options& o, Rng& rng, const std::string& root) {
    std::vector<Dir> dirs;
    dirs.reserve(o.dirs + 1);
    dirs.push_back({UINT64_MAX, root, 0});
    uint64_t chain_dirs = 0;
    for (unsigned d : kChainDepths)
        chain_dirs += d;
    uint64_t regular = o.dirs - chain_dirs;
    // A random recursive tree: each folder hangs below a uniformly chosen earlier one, which gives
    // a few wide folders near the top, a long tail of leaves and a depth of a dozen or two.
    for (uint64_t i = 1; i <= regular; ++i) {
        uint64_t parent = rng.below(i);
        std::string name = odd_name(rng, "dir", i);
        if (dirs[parent].path.size() + 1 + name.size() > kPathBudget) {
            name = std::to_string(i);
            name.insert(name.begin(), 'd');
        }
        if (dirs[parent].path.size() + 1 + name.size() > kPathBudget)
            parent = 0;
        dirs.push_back({parent, dirs[parent].path + "/" + name, dirs[parent].depth + 1});
    }
    uint64_t chain = 0;
    for (unsigned depth : kChainDepths) {
        uint64_t parent = 1 + rng.below(regular);
        while (dirs[parent].path.size() > 1000)
            parent = dirs[parent].parent;
        std::string first = std::string("deep_chain_").append(std::to_string(chain++));
        for (unsigned level = 0; level < depth; ++level) {
            std::string name = level == 0 ? first : "d";
            dirs.push_back({parent, dirs[parent].path + "/" + name, dirs[parent].depth + 1});
            parent = dirs.size() - 1;
        }
    }
    return dirs;
}

void plan_file_counts(const Options& o, Rng& rng, std::vector<Dir>& dirs) {
    // About 2 % of the folders are large (strictly above the small-folder threshold); the rest
    // of the files are spread uniformly over the others, a handful each.
    uint64_t left = o.files;
    std::vector<uint64_t> small;
    small.reserve(dirs.size());
    for (uint64_t i = 0; i < dirs.size(); ++i) {
        if (rng.below(100) < 2 && left > 3 * kSmallDirThreshold) {
            uint64_t n = rng.between(kSmallDirThreshold + 1, 3 * kSmallDirThreshold);
            dirs[i].file_count = n;
            left -= n;
        } else {
            small.push_back(i);
        }
    }
    for (uint64_t k = 0; k < left; ++k)
        dirs[small[rng.below(small.size())]].file_count += 1;
}

bool marker_matches(const std::string& marker, const std::string& params) {
    std::ifstream in(marker);
    if (!in)
        return false;
    std::string first;
    std::getline(in, first);
    if (first == params)
        return true;
    std::fprintf(stderr,
                 "make_tree: %s was made with other parameters (%s); remove the tree first\n",
                 marker.c_str(), first.c_str());
    std::exit(1);
}

void make_dirs(const std::vector<Dir>& dirs, unsigned threads) {
    if (mkdir(dirs[0].path.c_str(), 0755) != 0 && errno != EEXIST)
        die("mkdir " + dirs[0].path);
    unsigned max_depth = 0;
    for (const Dir& d : dirs)
        max_depth = std::max(max_depth, d.depth);
    std::vector<std::vector<uint64_t>> levels(max_depth + 1);
    for (uint64_t i = 1; i < dirs.size(); ++i)
        levels[dirs[i].depth].push_back(i);
    // Level by level, so every parent exists before its children are made.
    for (const auto& level : levels) {
        if (level.empty())
            continue;
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t k; (k = next.fetch_add(1)) < level.size();) {
                const std::string& p = dirs[level[k]].path;
                if (mkdir(p.c_str(), 0755) != 0 && errno != EEXIST)
                    die("mkdir " + p);
            }
        };
        unsigned n = level.size() < 256 ? 1 : threads;
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < n; ++t)
            pool.emplace_back(work);
        work();
        for (auto& t : pool)
            t.join();
    }
}

struct Totals {
    std::atomic<uint64_t> bytes{0};
    std::atomic<uint64_t> fifos{0};
};

void fill_dir(const Dir& dir, uint64_t index, uint64_t seed, bool with_fifo, Totals& totals,
              const std::vector<char>& payload) {
    int dfd = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        die("open " + dir.path);
    Rng rng{seed ^ (index * 0xD1B54A32D192ED03ULL)};
    uint64_t bytes = 0;
    for (uint64_t j = 0; j < dir.file_count; ++j) {
        std::string name = odd_name(rng, "f", j);
        if (with_fifo && j == 0) {
            if (mkfifoat(dfd, name.c_str(), 0644) != 0 && errno != EEXIST)
                die("mkfifo " + name);
            totals.fifos.fetch_add(1);
            continue;
        }
        uint64_t kind = rng.below(1000);
        uint64_t size = 0;
        bool sparse = false;
        if (kind < 600) {
            size = 0;
        } else if (kind < 985) {
            size = rng.between(1, 4096);
        } else if (kind < 995) {
            size = rng.between(4097, 65536);
        } else {
            size = rng.between(1ULL << 20, 16ULL << 30);  // sparse: a length with no blocks
            sparse = true;
        }
        int fd = openat(dfd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            die("create " + dir.path + "/" + name);
        if (sparse) {
            if (ftruncate(fd, static_cast<off_t>(size)) != 0)
                die("ftruncate " + name);
        } else if (size > 0) {
            if (pwrite(fd, payload.data(), size, 0) != static_cast<ssize_t>(size)) {
                die("write " + name);
            }
        }
        close(fd);
        bytes += size;
    }
    // A few symbolic links that a walker must neither follow nor count.
    if (index % 5000 == 7) {
        const char* targets[] = {".", "..", "/", "no-such-target", "loop_b"};
        const char* names[] = {"link_self", "link_parent", "link_root", "link_dangling", "loop_a"};
        for (int k = 0; k < 5; ++k) {
            if (symlinkat(targets[k], dfd, names[k]) != 0 && errno != EEXIST)
                die("symlink");
        }
        if (symlinkat("loop_a", dfd, "loop_b") != 0 && errno != EEXIST)
            die("symlink");
    }
    close(dfd);
    totals.bytes.fetch_add(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    std::string root = o.dir + "/tree";
    std::string marker = o.dir + "/tree.done";
    std::ostringstream params;
    params << "make_tree files=" << o.files << " dirs=" << o.dirs << " seed=" << o.seed;
    if (marker_matches(marker, params.str())) {
        std::printf("tree already made: %s (marker %s)\n", root.c_str(), marker.c_str());
        return 0;
    }
    auto start = std::chrono::steady_clock::now();
    Rng rng{o.seed};
    std::vector<Dir> dirs = plan_dirs(o, rng, root);
    plan_file_counts(o, rng, dirs);
    make_dirs(dirs, o.threads);

    std::vector<char> payload(65536, 'x');
    // FIFOs go into folders spread evenly over the tree, one each.
    uint64_t fifo_stride = dirs.size() / kFifoCount;
    Totals totals;
    std::atomic<uint64_t> next{0};
    auto work = [&] {
        for (uint64_t k; (k = next.fetch_add(16)) < dirs.size();) {
            for (uint64_t i = k; i < std::min<uint64_t>(k + 16, dirs.size()); ++i) {
                bool fifo = i % fifo_stride == 3 && i / fifo_stride < kFifoCount;
                fill_dir(dirs[i], i, o.seed, fifo && dirs[i].file_count > 0, totals, payload);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < o.threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    sync();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::ofstream out(marker + ".tmp");
    out << params.str() << "\n"
        << "files " << o.files << "\n"
        << "dirs " << dirs.size() << "\n"
        << "bytes " << totals.bytes.load() << "\n"
        << "fifos " << totals.fifos.load() << "\n";
    out.close();
    if (!out || std::rename((marker + ".tmp").c_str(), marker.c_str()) != 0)
        die("write marker");
    std::printf("made %s: %" PRIu64 " files, %zu dirs (root included), %" PRIu64
                " bytes, in %.1f s with %u threads\n",
                root.c_str(), o.files, dirs.size(), totals.bytes.load(), secs, o.threads);
    return 0;
}
