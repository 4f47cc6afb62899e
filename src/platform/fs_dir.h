// Listing one folder: open it once, read every entry with its type, and query file metadata
// relative to the open folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace moss {

enum class EntryType : std::uint8_t { Directory, Symlink, Other };

struct RawEntry {
    std::uint32_t name_offset;  // into the names buffer of the listing
    std::uint32_t name_size;
    EntryType type;
};

struct FileMeta {
    std::int64_t size = 0;
    std::int64_t disk_size = 0;  // allocated blocks, so sparse files show less than their size
    std::chrono::system_clock::time_point modified;
};

// An open folder; closed when dropped.
class DirReader {
  public:
    // Fails with the errno of the open.
    static Result<DirReader, int> open(const std::string& path);

    DirReader(DirReader&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DirReader& operator=(DirReader&& other) noexcept;
    DirReader(const DirReader&) = delete;
    DirReader& operator=(const DirReader&) = delete;
    ~DirReader();

    // Appends every entry but "." and ".." (names as raw bytes into `names`). A read error ends
    // the listing quietly with what was read. `buffer` is scratch space kept by the caller.
    void read_all(std::vector<char>& buffer, std::string& names, std::vector<RawEntry>& out);

    // Metadata of an entry of this folder, without following a link.
    Result<FileMeta, int> stat_entry(const char* name) const;

  private:
    explicit DirReader(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Metadata of a path, without following a final link.
Result<FileMeta, int> stat_path(const std::string& path);

}  // namespace moss
