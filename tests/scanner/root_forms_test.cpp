// However the scanned root is spelled, the full path of every node names that entry on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scanner/scan_support.h"
#include "support/temp_dir.h"
#include "tree/tree.h"

namespace moss {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Runs the body with the working folder set to `folder`, then sets the old one back.
class WorkingFolder {
  public:
    explicit WorkingFolder(const fs::path& folder) : old_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingFolder() { fs::current_path(old_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    fs::path old_;
};

TEST(RootForms, FullPathOfEveryNodeNamesTheEntryOnDisk) {
    TempDir dir;
    dir.file("a/b/in_b.txt", 3);
    dir.file("a/child.txt", 5);
    struct Case {
        std::string cwd;   // relative to the temporary folder
        std::string root;  // "@" stands for the temporary folder's absolute path
        std::string child_path;
    };
    const Case cases[] = {
        {"", "a", "a/child.txt"},         {"", "a/", "a/child.txt"},
        {"", "a//", "a/child.txt"},       {"", "a/.", "a/./child.txt"},
        {"", "a/./", "a/./child.txt"},    {"", "a/b/..", "a/b/../child.txt"},
        {"a", ".", "./child.txt"},        {"a", "./", "./child.txt"},
        {"a/b", "..", "../child.txt"},    {"a/b", "../", "../child.txt"},
        {"", "@//a//", "@//a/child.txt"}, {"", "@/a/b/../.", "@/a/b/.././child.txt"},
    };
    for (const Case& c : cases) {
        const std::string at = dir.text();
        auto expand = [&](std::string text) {
            return text.starts_with("@") ? at + text.substr(1) : text;
        };
        const WorkingFolder cwd(dir.path() / c.cwd);
        const fs::path root = expand(c.root);
        const CliCollection run = test::scan_tree(root);
        ASSERT_EQ(run.tree.total_files(), 2u) << c.root;
        std::size_t checked = 0;
        for (NodeIndex i = 0; i < run.tree.size(); ++i) {
            const fs::path full = node_full_path(run.tree, root, i);
            const auto status = fs::symlink_status(full);
            EXPECT_TRUE(fs::exists(status)) << c.root << " gives " << full;
            EXPECT_EQ(fs::is_directory(status), run.tree.node(i).is_dir()) << full;
            if (run.tree.node(i).name() == "child.txt") {
                EXPECT_EQ(full.native(), expand(c.child_path)) << c.root;
                ++checked;
            }
        }
        EXPECT_EQ(checked, 1u) << c.root;
    }
}

}  // namespace
}  // namespace moss
