/*
 * Makes a uniquely named folder with mkdtemp, which creates it for the owner only, and widens it
 * to 0755 on request. The destructor first adds owner rights to the folder and every real
 * directory below it, so remove_all can enter and delete them.
 */
#include "support/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace moss::testing {

namespace fs = std::filesystem;

TempDir::TempDir(Access access) {
    std::string pattern = (fs::temp_directory_path() / "moss-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
    if (access == Access::others_may_enter) {
        fs::permissions(path_, fs::perms(0755));
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The top folder comes first, as the walk cannot list it without these rights.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code walk;
    for (auto it = fs::recursive_directory_iterator(
             path_, fs::directory_options::skip_permission_denied, walk);
         !walk && it != fs::recursive_directory_iterator(); it.increment(walk)) {
        // Raised before the walk enters it; links are skipped, their targets are not ours.
        if (it->symlink_status(ignored).type() == fs::file_type::directory) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    // Errors go into `ignored` instead of being thrown from the destructor.
    fs::remove_all(path_, ignored);
}

fs::path TempDir::file(const std::string& relative, std::size_t size) const {
    const fs::path target = path_ / relative;
    write_text(target, std::string(size, 'x'));
    return target;
}

fs::path TempDir::folder(const std::string& relative) const {
    const fs::path target = path_ / relative;
    fs::create_directories(target);
    return target;
}

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing or unreadable file leaves the stream failed, and the range then reads nothing.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace moss::testing
