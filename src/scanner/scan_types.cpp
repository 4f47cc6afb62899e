/*
 * Supplies the preset worker counts, drive-type names and skip-reason texts that scans and saved
 * results share.
 */
#include "scanner/scan_types.h"

#include "platform/sys_info.h"
#include "util/utf8.h"

namespace moss {

ScanConfig ScanConfig::for_ssd() {
    return for_ssd_with_processors(logical_processor_count());
}

ScanConfig ScanConfig::for_ssd_with_processors(std::uint32_t processors) {
    // For 8 processors this gives 24 metadata workers; a count of 0, meaning unknown, falls back
    // to 12.
    const std::uint64_t metadata = processors == 0 ? 12 : std::uint64_t{processors} * 3;
    // The values fill dir_workers, metadata_workers and small_dir_threshold in declaration order.
    return {4, metadata, 100};
}

ScanConfig ScanConfig::for_hdd() {
    return {2, 1, 50};
}

std::string_view drive_type_name(DriveType type) {
    return type == DriveType::HDD ? "HDD" : "SSD";
}

std::optional<DriveType> parse_drive_type(std::string_view text) {
    if (text == "SSD") {
        return DriveType::SSD;
    }
    if (text == "HDD") {
        return DriveType::HDD;
    }
    return std::nullopt;
}

// Each kind returns inside the switch; the trailing return is reached only by a value outside the
// enum.
std::string SkipReason::display() const {
    switch (kind) {
        case Kind::DifferentFilesystem:
            return "Different filesystem";
        case Kind::AlreadyVisited:
            return "Already visited (bind mount)";
        case Kind::NetworkShare:
            return "Network share (" + payload + ")";
        case Kind::VirtualFilesystem:
            return "Virtual filesystem (" + payload + ")";
        case Kind::PermissionDenied:
            return "Permission denied";
    }
    return {};
}

SkippedEntry SkippedEntry::make(const std::filesystem::path& path, std::string name,
                                SkipReason reason, std::optional<FilesystemInfo> fs_info) {
    // Name, reason and filesystem facts are moved in; only the path is converted.
    return {lossy_utf8(path.native()), std::move(name), std::move(reason), std::move(fs_info)};
}

}  // namespace moss
