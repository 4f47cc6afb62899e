// A chain of folders nested deeper than the system's path limit, made and removed through folder
// descriptors because no whole path to its lower levels can be used.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace moss::testing {

class DeepChain {
  public:
    // `depth` folders below `root`, each named by `name_size` characters and holding one file "f"
    // of `file_size` bytes. Throws std::system_error when a step fails.
    DeepChain(std::filesystem::path root, std::size_t depth, std::size_t name_size,
              std::size_t file_size);
    // Removes the chain, deepest level first.
    ~DeepChain();
    DeepChain(const DeepChain&) = delete;
    DeepChain& operator=(const DeepChain&) = delete;

    // The name of level `level` (0 is just below the root).
    std::string name(std::size_t level) const;
    // "name0/name1/.../name<level>", relative to the root.
    std::string relative(std::size_t level) const;

  private:
    std::filesystem::path root_;
    std::size_t depth_;
    std::size_t name_size_;
};

}  // namespace moss::testing
