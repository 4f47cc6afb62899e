/*
 * Starts the program under test with fork and execve and drains its standard output and standard
 * error through two pipes with poll, until both close or two minutes pass. RunOptions decide the
 * child's environment (the display variables are removed by default), where its standard output
 * goes, and whether it drops to user nobody and runs a copy of the executable.
 * permission_respecting_options builds such options for root, using reachable_by_nobody to check
 * that every folder on the way is searchable by others. run_checked wraps run_program so that a
 * run that failed to start or end becomes a test failure.
 */
#include "cli/process_support.h"

#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

// The process environment, which is copied entry by entry into the child's environment.
extern char** environ;

namespace moss::testing {
namespace {

constexpr auto TIME_LIMIT = std::chrono::minutes(2);

// Keeps every variable, except that DISPLAY and WAYLAND_DISPLAY are left out when without_display
// is set.
std::vector<std::string> child_environment(const RunOptions& options) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const bool display = text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=");
        if (!(options.without_display && display))
            env.push_back(text);
    }
    return env;
}

// The pointers point into the strings' own buffers, so `texts` must stay alive and unchanged until
// execve. The trailing null ends the array, as execve requires.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

std::string executable_path() {
    // MOSS_EXECUTABLE must be defined as a string when this file is compiled.
    return MOSS_EXECUTABLE;
}

bool is_root() {
    return ::geteuid() == 0;
}

bool reachable_by_nobody(const std::filesystem::path& path) {
    // Walks from the absolute path up to the filesystem root, requiring each level to exist and to
    // carry the others-execute bit. The root is its own parent, which ends the loop with true.
    for (auto p = std::filesystem::absolute(path);; p = p.parent_path()) {
        struct stat info {};
        if (::stat(p.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0)
            return false;
        if (p == p.parent_path())
            return true;
    }
}

std::uint64_t allocated_bytes(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    // st_blocks counts 512-byte units. lstat measures a link itself rather than its target, and a
    // failed lstat gives 0.
    return static_cast<std::uint64_t>(info.st_blocks) * 512;
}

std::optional<ProgramRun> run_program(const std::vector<std::string>& args,
                                      const RunOptions& options) {
    std::vector<std::string> argv_texts{options.copy ? options.copy->program.native()
                                                     : executable_path()};
    argv_texts.insert(argv_texts.end(), args.begin(), args.end());
    std::vector<std::string> env_texts = child_environment(options);
    std::vector<char*> argv = pointers(argv_texts);
    std::vector<char*> envp = pointers(env_texts);

    int out_pipe[2];
    int err_pipe[2];
    // O_CLOEXEC closes the child's inherited pipe ends at execve. Only the copies placed on
    // descriptors 1 and 2 stay open, so the parent sees end of file once the program exits.
    if (::pipe2(out_pipe, O_CLOEXEC) != 0)
        return std::nullopt;
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    // Between fork and execve the child only rearranges descriptors. Exit codes 125, 126 and 127
    // mark a failed /dev/full redirect, a failed drop to nobody and a failed execve.
    if (child == 0) {
        ::dup2(out_pipe[1], STDOUT_FILENO);
        // Standard output first points at the pipe and is replaced when another target is chosen.
        // The pipe's write end then closes at execve, so out stays empty.
        if (options.stdout_to == StdoutTarget::DevFull) {
            const int full = ::open("/dev/full", O_WRONLY);
            if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0)
                ::_exit(125);
        } else if (options.stdout_to == StdoutTarget::Closed) {
            ::close(STDOUT_FILENO);
        }
        ::dup2(err_pipe[1], STDERR_FILENO);
        // Standard input reads from /dev/null, so the program never waits on the test's terminal.
        const int null_in = ::open("/dev/null", O_RDONLY);
        if (null_in >= 0)
            ::dup2(null_in, STDIN_FILENO);
        if (options.as_nobody && !drop_to_nobody()) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);

    // The parent has closed its write ends first; otherwise neither pipe could ever report end of
    // file.
    ProgramRun run;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open_count = 2;
    // One deadline covers the whole run, and each poll waits only for the time still left.
    const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
    bool timed_out = false;
    while (open_count > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe is marked with fd -1, which both poll and this loop skip.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            // A read of zero bytes or a failed read closes that pipe and counts it off. The loop
            // ends when both pipes are counted off.
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    for (auto& fd : fds) {
        if (fd.fd >= 0)
            ::close(fd.fd);
    }
    // A child still running past the deadline is killed before waitpid, so the wait cannot block.
    // Such a run gives no result.
    if (timed_out)
        ::kill(child, SIGKILL);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || timed_out)
        return std::nullopt;
    // A child ended by a signal has no exit status and is recorded as -1.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ProgramRun run_checked(const std::vector<std::string>& args, const RunOptions& options) {
    const auto result = run_program(args, options);
    EXPECT_TRUE(result.has_value()) << "the executable did not start or did not end";
    // On failure the default ProgramRun is returned, with empty texts and exit code -1. The
    // caller's expectations then fail instead of reading an empty optional.
    return result.value_or(ProgramRun{});
}

std::optional<RunOptions> permission_respecting_options(const std::filesystem::path& folder) {
    // Without root, file permissions already apply to the program, so the default options suffice.
    if (!is_root())
        return RunOptions{};
    if (!reachable_by_nobody(folder)) {
        return std::nullopt;
    }
    // The shared pointer keeps the copy's folder alive for as long as any copy of the returned
    // options holds it.
    auto copy_folder = std::make_shared<const TempDir>(TempDir::Access::others_may_enter);
    if (!reachable_by_nobody(copy_folder->path())) {
        return std::nullopt;
    }
    const std::filesystem::path program =
        copy_folder->path() / std::filesystem::path(executable_path()).filename();
    std::error_code failed;
    std::filesystem::copy_file(executable_path(), program, failed);
    EXPECT_FALSE(failed) << "copying the executable: " << failed.message();
    // Mode 0755 lets user nobody read and execute the copy.
    std::filesystem::permissions(program, std::filesystem::perms(0755), failed);
    EXPECT_FALSE(failed) << "opening the copy to others: " << failed.message();
    RunOptions options;
    options.as_nobody = true;
    options.copy = ReachableCopy{std::move(copy_folder), program};
    return options;
}

}  // namespace moss::testing
