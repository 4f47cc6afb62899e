// Facts about the volume a scan ran on. Nothing on Linux fills them, so scans carry the empty
// value; the history keeps them for files written elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace moss {

struct FilesystemInfo {
    std::uint64_t device_id = 0;
    std::string fs_type;
    std::uint64_t total_bytes = 0;
    std::uint64_t free_bytes = 0;
    std::uint64_t available_bytes = 0;
    std::uint64_t block_size = 0;
    std::optional<std::string> volume_name;
    std::optional<std::string> device_name;

    bool operator==(const FilesystemInfo&) const = default;
};

}  // namespace moss
