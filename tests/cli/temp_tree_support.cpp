/*
 * Implements TempTree. The constructor makes a uniquely named folder with mkdtemp and opens it to
 * other users, and the helpers create files and folders inside it. The destructor gives the owner
 * rights on every folder back before removing the whole tree, so folders closed by locked_folder
 * can still be deleted.
 */
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "cli/temp_tree.h"

namespace moss::testing {

namespace fs = std::filesystem;

TempTree::TempTree() {
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a writable string. When
    // mkdtemp fails, path_ stays empty.
    std::string pattern = (fs::temp_directory_path() / "moss-cli-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    path_ = made ? fs::path(made) : fs::path();
    std::error_code ignored;
    // mkdtemp creates the folder for its owner only; mode 0755 lets other users enter it.
    fs::permissions(path_, fs::perms(0755), ignored);
}

TempTree::~TempTree() {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Rights are added when the iterator reaches a folder, before it descends, so the next
        // step can open a locked folder. Links are not followed.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

fs::path TempTree::file(const std::string& relative, std::size_t size) const {
    const fs::path target = path_ / relative;
    fs::create_directories(target.parent_path());
    // An existing file is truncated, so the file ends up holding exactly `size` bytes of 'x'.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    const std::string content(size, 'x');
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return target;
}

fs::path TempTree::folder(const std::string& relative) const {
    const fs::path target = path_ / relative;
    fs::create_directories(target);
    return target;
}

fs::path TempTree::locked_folder(const std::string& relative) const {
    const fs::path target = folder(relative);
    fs::permissions(target, fs::perms::none);
    return target;
}

}  // namespace moss::testing
