/*
 * Exercises FileLock::acquire, which waits up to a timeout for a lock on a file and returns either
 * a lock or an error text. It also covers remove_unless_locked and lock_file_being_written, which
 * let a sweep of leftovers and the writer of a new file settle who keeps it. A lock lasts while
 * its object lives and ends when its holder process dies, so one test forks a child to hold the
 * lock from another process. Lock paths that cannot be used still yield a lock object, whose
 * held() is false.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <utility>

#include "support/temp_dir.h"

namespace moss {
namespace {

using namespace std::chrono_literals;

TEST(FileLock, ASecondHolderWaitsThenGivesUpWithTheFileNamed) {
    testing::TempDir dir;
    const auto file = dir.path() / "index.lock";
    {
        // The first holder asks with 0ms and must succeed at once; the second waits its full 50ms
        // before failing with the path in the message.
        auto held = FileLock::acquire(file, 0ms);
        ASSERT_TRUE(held.has_value()) << held.error();
        auto second = FileLock::acquire(file, 50ms);
        ASSERT_FALSE(second.has_value());
        EXPECT_EQ(second.error(), file.native() + ": still locked by another process");
    }
    EXPECT_TRUE(FileLock::acquire(file, 0ms).has_value()) << "dropping the lock releases it";
}

TEST(FileLock, AKilledHolderReleasesIt) {
    testing::TempDir dir;
    const auto file = dir.path() / "index.lock";
    // The child writes one byte only after trying the lock, so the parent never checks before the
    // child holds it. pause() keeps the child, and its lock, alive until SIGKILL.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto held = FileLock::acquire(file, 0ms);
        (void)!::write(ready[1], held ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    // A short 20ms wait is enough to see that the child still holds the lock.
    EXPECT_FALSE(FileLock::acquire(file, 20ms).has_value());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // After waitpid the child is gone, so the lock must be free with no waiting.
    EXPECT_TRUE(FileLock::acquire(file, 0ms).has_value());
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FileLock, RemoveUnlessLockedPassesFilesBeingWritten) {
    testing::TempDir dir;
    const auto plain = dir.file("plain", 3);
    const auto held = dir.file("held", 3);
    const auto target = dir.file("target", 3);
    const auto link = dir.path() / "link";
    std::filesystem::create_symlink(target, link);
    const auto folder = dir.folder("folder");
    // Only held is locked. A locked file, a directory and a missing path all make
    // remove_unless_locked return false and leave things as they are.
    auto lock = FileLock::acquire(held, 0ms);
    ASSERT_TRUE(lock.has_value());

    EXPECT_TRUE(remove_unless_locked(plain));
    EXPECT_FALSE(std::filesystem::exists(plain));
    EXPECT_FALSE(remove_unless_locked(held));
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_TRUE(remove_unless_locked(link));
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::exists(target)) << "a link goes, never what it leads to";
    EXPECT_FALSE(remove_unless_locked(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(remove_unless_locked(dir.path() / "missing"));
}

// Whatever stands in the lock file's place, the caller may go on (unprotected); a link is never
// followed, so nothing is created or locked where it leads.
TEST(FileLock, GoesOnWithoutTheLockWhereTheLockFileCannotBeUsed) {
    testing::TempDir dir;
    const auto target = dir.path() / "elsewhere";
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        bool held;
    };
    const Case cases[] = {
        {"missing", [](const auto&) {}, true},
        {"a file", [](const auto& lock) { testing::write_text(lock, ""); }, true},
        {"a folder", [](const auto& lock) { std::filesystem::create_directory(lock); }, false},
        {"a link leading nowhere",
         [&](const auto& lock) { std::filesystem::create_symlink(target, lock); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case names its lock file after its description, so cases never share a path.
        const auto lock_file = dir.path() / c.what;
        c.make(lock_file);
        auto lock = FileLock::acquire(lock_file, 0ms);
        ASSERT_TRUE(lock.has_value()) << lock.error();
        EXPECT_EQ(lock->held(), c.held);
        // symlink_status does not follow links, so this fails if anything, even another link, was
        // created at the target's name.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    }
}

// A sweep of leftovers may take a new file between its creation and its lock.
TEST(FileLock, AWriterLearnsThatItsNewFileWasTakenBeforeItsLock) {
    testing::TempDir dir;
    // Makes a one-byte file and opens it read-write, as a writer does that has just created a file
    // and not yet locked it.
    const auto open_new = [&](const char* name) {
        const auto path = dir.file(name, 1);
        return std::pair{path, UniqueFd(::open(path.c_str(), O_RDWR | O_CLOEXEC))};
    };
    auto [plain, plain_fd] = open_new("plain");
    // A writer that locks first makes the sweep keep its file.
    EXPECT_TRUE(lock_file_being_written(plain_fd.get()));
    EXPECT_FALSE(remove_unless_locked(plain));

    auto [taken, taken_fd] = open_new("taken");
    // The sweep removes the file before the writer locks it, so the writer is told its file is
    // gone.
    ASSERT_TRUE(remove_unless_locked(taken));
    EXPECT_FALSE(lock_file_being_written(taken_fd.get()));

    auto [being_taken, being_taken_fd] = open_new("being_taken");
    // The sweep holds the file's lock, so the writer's lock attempt fails and it learns the file
    // is being taken.
    auto sweep = FileLock::acquire(being_taken, 0ms);
    ASSERT_TRUE(sweep.has_value() && sweep->held());
    EXPECT_FALSE(lock_file_being_written(being_taken_fd.get()));
}

}  // namespace
}  // namespace moss
