#include "platform/system_path.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "support/temp_dir.h"

namespace moss {
namespace {

// home/link leads to real/sub: ".." after the link is real, as the system reads it, not home.
class LinkedFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.folder("real/sub");
        dir.folder("home");
        std::filesystem::create_symlink(dir.path() / "real" / "sub", dir.path() / "home" / "link");
        real = std::filesystem::canonical(dir.path());
    }

    testing::TempDir dir;
    std::filesystem::path real;  // the temporary folder without links of its own
};

TEST_F(LinkedFolders, ParentStepsAreResolvedAsTheSystemDoes) {
    const std::string base = dir.text();
    const struct {
        std::string path;
        std::filesystem::path expected;
    } cases[] = {
        {base + "/home/link/..", real / "real"},
        {base + "/home/link/../", real / "real"},
        {base + "/home/link/../sub/./", real / "real" / "sub"},
        {base + "/home/link/../../home", real / "home"},
        {base + "/home/../home/link", real / "home" / "link"},  // the link after ".." stays
        {base + "/home/link", dir.path() / "home" / "link"},    // nothing to resolve
        {base + "/home/./link/", dir.path() / "home" / "link"},
        {base + "/missing/..", dir.path() / "missing" / ".."},  // cannot be resolved: kept
        {"/..", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system_folder_path(c.path), c.expected) << c.path;
    }
}

TEST_F(LinkedFolders, RelativePathsStartAtTheCurrentFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path() / "home");
    const std::filesystem::path up = system_folder_path("link/..");
    const std::filesystem::path here = system_folder_path("link/");
    std::filesystem::current_path(before);
    EXPECT_EQ(up, real / "real");
    EXPECT_EQ(here, real / "home" / "link");
}

}  // namespace
}  // namespace moss
