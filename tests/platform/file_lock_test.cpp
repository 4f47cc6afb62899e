#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/temp_dir.h"

namespace moss {
namespace {

using namespace std::chrono_literals;

TEST(FileLock, ASecondHolderWaitsThenGivesUpWithTheFileNamed) {
    testing::TempDir dir;
    const auto file = dir.path() / "index.lock";
    {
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
    EXPECT_FALSE(FileLock::acquire(file, 20ms).has_value());
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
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

}  // namespace
}  // namespace moss
