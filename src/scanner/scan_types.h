// The small shared vocabulary of a scan: its configuration, the mode kept with a result, the events
// the workers send and the record of a folder that was not entered.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "scanner/filesystem_info.h"

namespace moss {

// Node ids are dense indexes into a scan's tree.
using NodeIndex = std::uint64_t;
// The parent id of the root's NewDir.
inline constexpr NodeIndex NO_PARENT = ~NodeIndex{0};

using WallTime = std::chrono::system_clock::time_point;

struct ScanConfig {
    std::uint64_t dir_workers = 0;
    std::uint64_t metadata_workers = 0;
    std::uint64_t small_dir_threshold = 0;

    // 4 directory workers, 3 metadata workers per logical processor (12 when the count is 0).
    static ScanConfig for_ssd();
    // Same rule for a given processor count; for_ssd() asks the system each time it is called.
    static ScanConfig for_ssd_with_processors(std::uint32_t processors);
    // 2 directory workers, 1 metadata worker, threshold 50.
    static ScanConfig for_hdd();

    bool operator==(const ScanConfig&) const = default;
};

enum class DriveType : std::uint8_t { SSD = 0, HDD = 1 };

// "SSD" or "HDD".
std::string_view drive_type_name(DriveType type);
// Exactly "SSD" or "HDD"; any other text is not a drive type.
std::optional<DriveType> parse_drive_type(std::string_view text);

struct SkipReason {
    enum class Kind : std::uint8_t {
        DifferentFilesystem = 0,
        AlreadyVisited = 1,
        NetworkShare = 2,
        VirtualFilesystem = 3,
        PermissionDenied = 4,
    };
    Kind kind = Kind::DifferentFilesystem;
    // Filesystem type for NetworkShare and VirtualFilesystem; empty for the others.
    std::string payload;

    static SkipReason different_filesystem() { return {Kind::DifferentFilesystem, {}}; }
    static SkipReason already_visited() { return {Kind::AlreadyVisited, {}}; }
    static SkipReason network_share(std::string fs) { return {Kind::NetworkShare, std::move(fs)}; }
    static SkipReason virtual_filesystem(std::string fs) {
        return {Kind::VirtualFilesystem, std::move(fs)};
    }
    static SkipReason permission_denied() { return {Kind::PermissionDenied, {}}; }

    bool has_payload() const {
        return kind == Kind::NetworkShare || kind == Kind::VirtualFilesystem;
    }
    // "Different filesystem", "Network share (nfs)", ...
    std::string display() const;

    bool operator==(const SkipReason&) const = default;
};

struct SkippedEntry {
    std::string path;
    std::string name;
    SkipReason reason;
    std::optional<FilesystemInfo> fs_info;

    // The path is an OS path and becomes lossy UTF-8 text.
    static SkippedEntry make(const std::filesystem::path& path, std::string name, SkipReason reason,
                             std::optional<FilesystemInfo> fs_info = std::nullopt);

    bool operator==(const SkippedEntry&) const = default;
};

struct ScanEvent {
    struct NewDir {
        NodeIndex id;
        NodeIndex parent;
        std::string name;
    };
    struct DirListed {
        NodeIndex id;
        std::uint64_t entry_count;
    };
    struct Skipped {
        NodeIndex id;
        NodeIndex parent;
        std::string name;
        SkipReason reason;
    };
    struct File {
        NodeIndex id;
        NodeIndex parent;
        std::string name;
        std::int64_t size;
        std::int64_t disk_size;
        std::optional<WallTime> modified;
    };
    struct Error {
        NodeIndex id;
        NodeIndex parent;
        std::string name;
        std::string message;
    };
    struct Finished {};

    // Index order is the variant order of the vocabulary.
    using Data = std::variant<NewDir, DirListed, Skipped, File, Error, Finished>;

    std::uint64_t scan_id = 0;
    Data data;
};

}  // namespace moss
