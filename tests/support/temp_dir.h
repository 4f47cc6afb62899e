// A fresh folder under the system's temporary folder for a test to fill, removed with everything
// in it when dropped, and the small file helpers the suites share.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace moss::testing {

class TempDir {
  public:
    enum class Access {
        owner_only,
        // Other users may list and enter it: for tests that run parts as user nobody.
        others_may_enter,
    };

    // Throws std::system_error when the folder cannot be made, so that no test writes elsewhere.
    explicit TempDir(Access access = Access::owner_only);
    // Gives back owner rights to every folder first, so that folders a test locked go too.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder's path as text (its bytes).
    std::string text() const { return path_.native(); }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

    // A file of `size` bytes; the folders above it are made. Returns its path.
    std::filesystem::path file(const std::string& relative, std::size_t size) const;
    // A folder and the folders above it. Returns its path.
    std::filesystem::path folder(const std::string& relative) const;

  private:
    std::filesystem::path path_;
};

// The whole content of a file; empty when it cannot be read.
std::string read_text(const std::filesystem::path& file);

// Replaces the file's content with `text`, making the folders above it.
void write_text(const std::filesystem::path& file, std::string_view text);

}  // namespace moss::testing
