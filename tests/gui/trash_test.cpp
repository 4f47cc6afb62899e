// Moving to the trash, in a child process whose HOME and data folder lie in a temporary folder
// (GLib reads both once per process).
#include "platform/gui/trash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;

class Trash : public ::testing::Test {
  protected:
    fs::path home() const { return dir.path() / "home"; }
    fs::path trash() const { return home() / ".local/share/Trash"; }

    // 0 when the move succeeded, 1 when it failed; nothing when the child went wrong.
    std::optional<int> trash_in_child(const fs::path& target) const {
        const fs::path home_dir = home();
        return testing::run_in_child(
            [home_dir] {
                fs::create_directories(home_dir);
                ::setenv("HOME", home_dir.c_str(), 1);
                ::setenv("XDG_DATA_HOME", (home_dir / ".local/share").c_str(), 1);
            },
            [target] { return move_to_trash(target) ? 0 : 1; });
    }

    testing::TempDir dir;
};

// Percent-decoding of the trash info's Path= value.
std::string decode_percent(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string info_path_value(const fs::path& info_file) {
    const std::string info = testing::read_text(info_file);
    const std::size_t at = info.find("\nPath=");
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + 6;
    return info.substr(start, info.find('\n', start) - start);
}

TEST_F(Trash, MovesFilesAndFoldersWithOddNamesIntoTheUsersTrash) {
    const std::string names[] = {
        "plain.txt", "with space", "hash#mark", "per%cent", std::string("byte\xFF.bin"), "folder"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        fs::path target;
        if (name == "folder") {
            target = dir.folder("data/folder");
            dir.file("data/folder/inner/deep.txt", 10);
        } else {
            target = dir.file("data/" + name, 5);
        }
        ASSERT_EQ(trash_in_child(target), 0);
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        const fs::path moved = trash() / "files" / name;
        EXPECT_TRUE(fs::exists(moved));
        if (name == "folder") {
            EXPECT_EQ(fs::file_size(moved / "inner/deep.txt"), 10u);
        }
        const std::string path_value = info_path_value(trash() / "info" / (name + ".trashinfo"));
        // Escaped in the info file: no raw blank, "#", or byte 0xFF; decodes to the exact bytes.
        EXPECT_EQ(path_value.find_first_of(std::string(" #\xFF")), std::string::npos) << path_value;
        EXPECT_EQ(decode_percent(path_value), target.string());
    }
}

TEST_F(Trash, ATrashThatCannotBeMadeIsAnErrorAndLeavesTheSource) {
    const fs::path target = dir.file("data/keep.txt", 7);
    testing::write_text(trash(), "not a folder");
    EXPECT_EQ(trash_in_child(target), 1);
    EXPECT_EQ(fs::file_size(target), 7u);
    EXPECT_EQ(testing::read_text(trash()), "not a folder");
}

TEST_F(Trash, AMissingPathIsAnError) {
    EXPECT_EQ(trash_in_child(dir.path() / "data/nothing-here"), 1);
}

}  // namespace
}  // namespace moss
