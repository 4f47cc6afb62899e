// make_flat: one folder holding N empty files, for the memory figure of a huge folder.
//
//   make_flat [--files N] DIR
//
// Creates DIR/huge with the files f0000000, f0000001, ... and then the marker DIR/huge.done
// holding N. A second run with the same N finds the marker and does nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// Fills DIR/huge with N empty files, using eight threads that take file indices from one shared
// atomic counter. When every file has been made, it writes a marker file with the expected text. A
// later run that finds exactly that text exits at once. Any failed create sets a shared flag that
// stops the other threads and leaves the marker unwritten.
int main(int argc, char** argv) {
    uint64_t files = 1'000'000;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc) {
            // A value that is not a number parses as 0.
            files = std::strtoull(argv[++i], nullptr, 10);
        } else if (argv[i][0] != '-' && dir.empty()) {
            dir = argv[i];
        } else {
            std::fprintf(stderr, "usage: make_flat [--files N] DIR\n");
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: make_flat [--files N] DIR\n");
        return 2;
    }
    const std::string folder = dir + "/huge";
    const std::string marker = dir + "/huge.done";
    // The marker must match byte for byte, newline included: N=1000 gives "make_flat
    // files=1000\n".
    const std::string expected = "make_flat files=" + std::to_string(files) + "\n";
    {
        // A missing marker leaves the stream empty, so the text read is empty and never matches.
        std::ifstream in(marker);
        std::stringstream seen;
        seen << in.rdbuf();
        if (seen.str() == expected) {
            return 0;
        }
    }
    // EEXIST is accepted, so a run after an interruption reuses the folder and completes it.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::perror(folder.c_str());
        return 1;
    }
    // The folder's fd lets each openat resolve a short name against it.
    const int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) {
        std::perror(folder.c_str());
        return 1;
    }
    std::atomic<uint64_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        char name[32];
        // fetch_add gives each index to exactly one thread, and the flag stops the loop after any
        // failure.
        for (uint64_t k; (k = next.fetch_add(1)) < files && !failed;) {
            // Names are padded to seven digits, so k=42 gives f0000042. Indices from 10,000,000 up
            // get eight digits and are still unique.
            std::snprintf(name, sizeof name, "f%07" PRIu64, k);
            const int fd = ::openat(at, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) {
                std::perror(name);
                failed = true;
                return;
            }
            ::close(fd);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 8; ++t) {
        threads.emplace_back(work);
    }
    for (auto& t : threads) {
        t.join();
    }
    ::close(at);
    if (failed) {
        return 1;
    }
    // The marker is written only after every thread has joined without a failure.
    std::ofstream(marker) << expected;
    std::fprintf(stderr, "made %s: %" PRIu64 " empty files\n", folder.c_str(), files);
    return 0;
}
