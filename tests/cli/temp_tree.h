// A fresh folder under the system's temporary folder that other users may enter, with helpers to
// fill it; removed with everything in it when dropped.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace moss::testing {

class TempTree {
  public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder's path as text (its bytes).
    std::string text() const { return path_.native(); }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

    // A file of `size` bytes (folders above it are made); returns its path.
    std::filesystem::path file(const std::string& relative, std::size_t size) const;
    std::filesystem::path folder(const std::string& relative) const;
    // A folder that no one but root may list or enter.
    std::filesystem::path locked_folder(const std::string& relative) const;

  private:
    std::filesystem::path path_;
};

}  // namespace moss::testing
