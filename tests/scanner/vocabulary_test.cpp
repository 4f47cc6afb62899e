/*
 * Checks the scanner's small vocabulary against fixed expectations: scan presets, drive type names
 * and their parsing, skip reason texts, lossy path text, root names, mountinfo parsing and
 * unescaping, mount table matching below a scan root, and volume labels. Each test builds its
 * values directly and compares them. No state is shared between tests, and they need no order.
 */
#include <gtest/gtest.h>

#include "platform/fs_mounts.h"
#include "scanner/filesystem_info.h"
#include "scanner/mount_table.h"
#include "scanner/scan_types.h"
#include "scanner/scanner.h"

namespace moss {
namespace {

TEST(ScanConfig, ModesAndProcessorCounts) {
    // With zero processors the middle field is 12, and with eight it is 24. Only that field
    // follows the processor count; the SSD preset keeps 4 and 100.
    EXPECT_EQ(ScanConfig::for_ssd_with_processors(0), (ScanConfig{4, 12, 100}));
    EXPECT_EQ(ScanConfig::for_ssd_with_processors(8), (ScanConfig{4, 24, 100}));
    EXPECT_EQ(ScanConfig::for_hdd(), (ScanConfig{2, 1, 50}));
    EXPECT_EQ(ScanConfig::for_ssd().dir_workers, 4u);
}

TEST(DriveType, TextForms) {
    EXPECT_EQ(drive_type_name(DriveType::SSD), "SSD");
    EXPECT_EQ(drive_type_name(DriveType::HDD), "HDD");
    EXPECT_EQ(parse_drive_type("HDD"), DriveType::HDD);
    EXPECT_EQ(parse_drive_type("SSD"), DriveType::SSD);
    // Parsing is case sensitive: only the exact upper-case names map to a type, and lower-case or
    // empty text gives no value.
    EXPECT_EQ(parse_drive_type("ssd"), std::nullopt);
    EXPECT_EQ(parse_drive_type(""), std::nullopt);
}

TEST(SkipReason, DisplayTexts) {
    const std::pair<SkipReason, std::string> cases[] = {
        {SkipReason::different_filesystem(), "Different filesystem"},
        {SkipReason::already_visited(), "Already visited (bind mount)"},
        {SkipReason::network_share("nfs4"), "Network share (nfs4)"},
        {SkipReason::network_share(""), "Network share ()"},
        {SkipReason::virtual_filesystem("proc"), "Virtual filesystem (proc)"},
        {SkipReason::permission_denied(), "Permission denied"},
    };
    for (const auto& [reason, text] : cases) {
        EXPECT_EQ(reason.display(), text);
    }
}

TEST(SkippedEntry, PathBecomesLossyText) {
    // A byte that is not valid UTF-8 is replaced by the three-byte U+FFFD sequence. A skip made
    // this way carries no filesystem info.
    const auto e = SkippedEntry::make(std::string("/a/\xff"), "n", SkipReason::permission_denied());
    EXPECT_EQ(e.path, "/a/\xEF\xBF\xBD");
    EXPECT_FALSE(e.fs_info.has_value());
}

TEST(RootName, LastComponentOrWholePath) {
    // A trailing slash is dropped before the last component is taken. "/", "." and a path ending
    // in ".." come back whole, and invalid bytes become U+FFFD.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/user/photos", "photos"},
        {"/home/user/photos/", "photos"},
        {"/", "/"},
        {"relative", "relative"},
        {".", "."},
        {"a/..", "a/.."},
        {"/a/b\xff", "b\xEF\xBF\xBD"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(root_name_of(path), name) << path;
    }
}

TEST(Mountinfo, ParsesEscapesAndOptionalFields) {
    // The second line has two optional fields before the "-" separator and an octal-escaped space.
    // The garbage line is dropped, so three of the four lines parse.
    const std::string text =
        "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
        "30 22 0:5 / /mnt/my\\040disk rw shared:1 master:2 - ext4 /dev/sdb1 rw\n"
        "garbage line\n"
        "31 22 0:6 / /srv/share rw - nfs4 host:/x rw";
    const auto mounts = parse_mountinfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mount_point, "/mnt/my disk");
    EXPECT_EQ(mounts[1].fs_type, "ext4");
    EXPECT_EQ(mounts[2].fs_type, "nfs4");
    EXPECT_EQ(unescape_mount_field("a\\011b\\134c\\012"), "a\tb\\c\n");
    // An escape cut short to two digits is left as typed instead of being decoded.
    EXPECT_EQ(unescape_mount_field("tail\\04"), "tail\\04");
}

TEST(Mountinfo, ReasonsByFilesystemType) {
    // Virtual types and network types, including fuse-prefixed ones, get their own reasons. A
    // plain type such as ext4 only counts as a different filesystem.
    EXPECT_EQ(skip_reason_for_fs_type("tmpfs"), SkipReason::virtual_filesystem("tmpfs"));
    EXPECT_EQ(skip_reason_for_fs_type("overlay"), SkipReason::virtual_filesystem("overlay"));
    EXPECT_EQ(skip_reason_for_fs_type("fuse.sshfs"), SkipReason::network_share("fuse.sshfs"));
    EXPECT_EQ(skip_reason_for_fs_type("cifs"), SkipReason::network_share("cifs"));
    EXPECT_EQ(skip_reason_for_fs_type("ext4"), SkipReason::different_filesystem());
}

TEST(MountTable, MatchesSubfoldersBelowTheRootOnly) {
    const std::vector<MountEntry> mounts{{"/", "ext4"},
                                         {"/data", "xfs"},
                                         {"/data/media", "nfs"},
                                         {"/data/my disk", "ext4"},
                                         {"/database", "tmpfs"}};
    // The root is given relatively as "rel/data", with "/data" as its absolute form, and queries
    // use the relative spelling. Only /data/media and /data/my disk count: "/" and "/data" itself
    // are left out, and "/database" shares the text prefix without being a subfolder.
    const auto table = MountTable::build("rel/data", std::string("/data"), mounts);
    EXPECT_EQ(table.below_root.size(), 2u);  // the root itself and its siblings are not listed
    ASSERT_NE(table.reason_for("rel/data/media"), nullptr);
    EXPECT_EQ(*table.reason_for("rel/data/media"), SkipReason::network_share("nfs"));
    EXPECT_NE(table.reason_for("rel/data/my disk"), nullptr);
    EXPECT_EQ(table.reason_for("rel/data/other"), nullptr);

    // Scanning from "/", every other mount lies below the root, but "/" itself gets no reason.
    const auto whole = MountTable::build("/", std::string("/"), mounts);
    EXPECT_NE(whole.reason_for("/data"), nullptr);
    EXPECT_NE(whole.reason_for("/data/media"), nullptr);
    EXPECT_EQ(whole.reason_for("/"), nullptr);
}

TEST(FilesystemInfo, VolumeLabelPrefersVolumeThenDeviceThenType) {
    struct Case {
        std::optional<std::string> volume;
        std::optional<std::string> device;
        std::string type;
        std::string label;
    };
    // The label is the volume name if it is non-empty, else the device name if that is non-empty,
    // else the upper-cased type. Each is followed by " /", and with all three empty only "/"
    // remains.
    const Case cases[] = {
        {"Data", "/dev/sda1", "ext4", "Data /"},
        {"", "/dev/sda1", "ext4", "/dev/sda1 /"},
        {std::nullopt, "", "ext4", "EXT4 /"},
        // Full case mapping: one character may become two; invalid bytes become U+FFFD.
        {std::nullopt, std::nullopt,
         "stra\xC3\x9F"
         "e",
         "STRASSE /"},
        {std::nullopt, std::nullopt, "fs\xFF", "FS\xEF\xBF\xBD /"},
        {std::nullopt, std::nullopt, "", "/"},
        {"", "", "", "/"},
    };
    for (const Case& c : cases) {
        FilesystemInfo info;
        info.volume_name = c.volume;
        info.device_name = c.device;
        info.fs_type = c.type;
        EXPECT_EQ(info.volume_label(), c.label) << c.type;
    }
}

}  // namespace
}  // namespace moss
