// peak_rss: runs one command and reports its wall time and peak resident set size.
//
//   peak_rss [-o FILE] -- COMMAND [ARGS...]
//
// The command's own output passes through untouched. The report goes to FILE (default: standard
// error), one "key value" per line: wall_seconds (monotonic clock, fork to reap), max_rss_kb
// (ru_maxrss of that child alone, from wait4) and exit_code. The exit code of the command is also
// returned (128 + signal number when it was killed).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    const char* out_path = nullptr;
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            out_path = argv[++i];
        } else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        } else {
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: peak_rss [-o FILE] -- COMMAND [ARGS...]\n");
        return 2;
    }
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "peak_rss: fork: %s\n", std::strerror(errno));
        return 2;
    }
    if (pid == 0) {
        execvp(argv[i], argv + i);
        std::fprintf(stderr, "peak_rss: %s: %s\n", argv[i], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::fprintf(stderr, "peak_rss: wait4: %s\n", std::strerror(errno));
            return 2;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    double wall = static_cast<double>(end.tv_sec - start.tv_sec) +
                  static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    FILE* out = stderr;
    if (out_path != nullptr) {
        out = std::fopen(out_path, "w");
        if (out == nullptr) {
            std::fprintf(stderr, "peak_rss: %s: %s\n", out_path, std::strerror(errno));
            return 2;
        }
    }
    std::fprintf(out, "wall_seconds %.6f\nmax_rss_kb %ld\nexit_code %d\n", wall, usage.ru_maxrss,
                 code);
    if (out != stderr)
        std::fclose(out);
    return code;
}
