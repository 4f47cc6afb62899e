// Facts about the volume that a scan ran on. The scanner produces them; the history index and saved
// scans carry them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace moss {

// Nothing on this platform fills these facts: every new scan carries the empty value.
struct FilesystemInfo {
    std::uint64_t device_id = 0;
    std::string fs_type;
    std::uint64_t total_bytes = 0;
    std::uint64_t free_bytes = 0;
    std::uint64_t available_bytes = 0;
    std::uint64_t block_size = 0;
    std::optional<std::string> volume_name;
    std::optional<std::string> device_name;

    // The name a person knows the volume by, then " /": the volume name, else the device name, else
    // the upper-cased filesystem type; "/" alone when none is known.
    std::string volume_label() const;

    // The filesystem type in upper case ("ext4" gives "EXT4").
    std::string fs_type_upper() const;

    bool operator==(const FilesystemInfo&) const = default;
};

}  // namespace moss
