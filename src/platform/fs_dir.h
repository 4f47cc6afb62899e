// Listing one folder: open it once, read every entry with its type, and query file metadata
// relative to the open folder. Folders below a scan's root are opened relative to the root's open
// descriptor and never through a symbolic link, so neither path length nor a folder swapped for a
// link during the scan leads the scan astray.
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
    // Follows links, as the scanned root itself may be one. Fails with the errno of the open.
    static Result<DirReader, int> open(const std::string& path);
    // The folder at `relative` ("a/b"; "" is `base` itself) below `base`, refusing any symbolic
    // link on the way (ELOOP or ENOTDIR then), whatever the length of the whole path.
    static Result<DirReader, int> open_below(const DirReader& base, std::string_view relative);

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

}  // namespace moss
