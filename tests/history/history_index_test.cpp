/*
 * Checks the history index's text form and its file handling. The writer must give one exact,
 * indented text that the reader turns back into equal entries. The reader is run over a table of
 * accepted and refused inputs, every truncation of the sample text and thousands of random
 * one-byte changes. File tests save with HistoryIndex::save and read with HistoryIndex::read. They
 * check that a failed save leaves the old file whole, that pipes, device links and oversized files
 * are refused, and that a very long history still round-trips.
 */
#include "history/history_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config/test_env.h"
#include "history/sample_scan.h"
#include "support/child_process.h"

namespace moss {
namespace {

using testing::epoch_time;

// The root path holds a double quote and a backslash, so the exact text below shows both escaped.
// fs_info is present but all zero, which is written as zeros, an empty string and nulls.
HistoryEntry sample_entry() {
    HistoryEntry entry;
    entry.id = "1b4e28ba-2fa1-41d2-883f-0016d3cca427";
    entry.root_path = "/home/u/a \"b\"\\c";
    entry.scan_time = epoch_time(11, 500'000'000);
    entry.total_size = 5;
    entry.file_count = 1;
    entry.dir_count = 2;
    entry.drive_type = DriveType::SSD;
    entry.fs_info = FilesystemInfo{};
    return entry;
}

// The exact writer output: two-space indentation, keys in this order, the scan time as seconds and
// nanoseconds since the epoch, the drive type as its name, and absent names as null.
constexpr std::string_view kSampleText = R"({
  "entries": [
    {
      "id": "1b4e28ba-2fa1-41d2-883f-0016d3cca427",
      "root_path": "/home/u/a \"b\"\\c",
      "scan_time": {
        "secs_since_epoch": 11,
        "nanos_since_epoch": 500000000
      },
      "total_size": 5,
      "file_count": 1,
      "dir_count": 2,
      "drive_type": "SSD",
      "fs_info": {
        "device_id": 0,
        "fs_type": "",
        "total_bytes": 0,
        "free_bytes": 0,
        "available_bytes": 0,
        "block_size": 0,
        "volume_name": null,
        "device_name": null
      }
    }
  ]
})";

TEST(HistoryIndexText, IsWrittenExactly) {
    auto text = history_index_to_json(HistoryIndex{{sample_entry()}});
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(*text, kSampleText);
    auto back = parse_history_index(*text);
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_EQ(*back, HistoryIndex{{sample_entry()}});
}

TEST(HistoryIndexText, EmptyListIsWrittenOnTheKeysLine) {
    auto text = history_index_to_json(HistoryIndex{});
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "{\n  \"entries\": []\n}");
    auto back = parse_history_index(*text);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->entries.empty());
}

// A root path that is not UTF-8 and a scan time before the epoch each make the whole write fail,
// with these fixed texts as the error.
TEST(HistoryIndexText, UnwritableValuesFailWithTheirText) {
    HistoryEntry bad_path = sample_entry();
    bad_path.root_path = std::string("/x/\xFF");
    auto text = history_index_to_json(HistoryIndex{{bad_path}});
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error(), "path contains invalid UTF-8 characters");

    HistoryEntry early = sample_entry();
    early.scan_time = epoch_time(-5, 0);
    text = history_index_to_json(HistoryIndex{{early}});
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error(), "SystemTime must be later than UNIX_EPOCH");
}

// An entry object with the given text spliced in after the required keys.
std::string entry_with(std::string_view extra) {
    // The required keys match plain_entry, so a case whose extra text adds nothing or only nulls
    // parses back to plain_entry(). Extra text must begin with a comma.
    return R"({"id": "x", "root_path": "/r", "scan_time": {"secs_since_epoch": 1,
              "nanos_since_epoch": 0}, "total_size": 1, "file_count": 2, "dir_count": 3)" +
           std::string(extra) + "}";
}

std::string index_of(std::string_view entry) {
    return R"({"entries": [)" + std::string(entry) + "]}";
}

// Leaves drive_type and fs_info empty, as the reader gives them when the keys are absent or null.
HistoryEntry plain_entry() {
    HistoryEntry entry;
    entry.id = "x";
    entry.root_path = "/r";
    entry.scan_time = epoch_time(1, 0);
    entry.total_size = 1;
    entry.file_count = 2;
    entry.dir_count = 3;
    return entry;
}

TEST(HistoryIndexReader, FollowsTheReadingRules) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<HistoryEntry> expected;  // the single entry; none: the file is refused
    };
    HistoryEntry hdd = plain_entry();
    hdd.drive_type = DriveType::HDD;
    // Only device_id is given in the matching case, so the other facts keep the values of
    // FilesystemInfo{}.
    HistoryEntry device7 = plain_entry();
    device7.fs_info = FilesystemInfo{};
    device7.fs_info->device_id = 7;
    HistoryEntry carried = plain_entry();
    carried.scan_time = epoch_time(11, 500'000'000);
    HistoryEntry odd_id = plain_entry();
    odd_id.id = "not-a-uuid-but-thirty-six-chars-long";
    HistoryEntry named = plain_entry();
    named.fs_info = FilesystemInfo{1, "ext4", 2, 3, 4, 5, "vol", std::nullopt};

    // Accepted: the drive type as a bare string or a one-key object, the scan time as an object or
    // a two-element array, an entry as eight values in field order, and the top level as a
    // one-element array. 10 s with 1,500,000,000 ns reads as 11 s with 500,000,000 ns. Refused:
    // wrong case, repeated keys, missing required keys, anything but whitespace after the value, a
    // byte-order mark, counts that are negative, fractional or at 2^64, nanoseconds at 2^32, and
    // nesting 129 deep even in a skipped value.
    const Case cases[] = {
        {"required keys only", index_of(entry_with("")), plain_entry()},
        {"nulls", index_of(entry_with(R"(, "drive_type": null, "fs_info": null)")), plain_entry()},
        {"drive type", index_of(entry_with(R"(, "drive_type": "HDD")")), hdd},
        {"one-key drive type", index_of(entry_with(R"(, "drive_type": {"HDD": null})")), hdd},
        {"drive type case", index_of(entry_with(R"(, "drive_type": "ssd")")), std::nullopt},
        {"device id only", index_of(entry_with(R"(, "fs_info": {"device_id": 7})")), device7},
        {"facts without device id", index_of(entry_with(R"(, "fs_info": {"fs_type": "x"})")),
         std::nullopt},
        {"facts in full", index_of(entry_with(R"(, "fs_info": {"device_id": 1, "fs_type": "ext4",
             "total_bytes": 2, "free_bytes": 3, "available_bytes": 4, "block_size": 5,
             "volume_name": "vol", "device_name": null})")),
         named},
        {"nanoseconds carried",
         index_of(R"({"id": "x", "root_path": "/r", "scan_time": {"secs_since_epoch": 10,
             "nanos_since_epoch": 1500000000}, "total_size": 1, "file_count": 2,
             "dir_count": 3})"),
         carried},
        {"scan time as array",
         index_of(R"({"id": "x", "root_path": "/r", "scan_time": [1, 0], "total_size": 1,
             "file_count": 2, "dir_count": 3})"),
         plain_entry()},
        {"entry as array", index_of(R"(["x", "/r", [1, 0], 1, 2, 3, null, null])"), plain_entry()},
        {"entry array of seven", index_of(R"(["x", "/r", [1, 0], 1, 2, 3, null])"), std::nullopt},
        {"top level as array", R"([[)" + entry_with("") + "]]", plain_entry()},
        {"top level array of two", R"([[], []])", std::nullopt},
        {"unknown keys skipped",
         R"({"version": [1, {"a": null}], "entries": [)" + entry_with(R"(, "extra": {"y": 1})") +
             "]}",
         plain_entry()},
        {"any id", index_of(R"({"id": "not-a-uuid-but-thirty-six-chars-long", "root_path": "/r",
             "scan_time": [1, 0], "total_size": 1, "file_count": 2, "dir_count": 3})"),
         odd_id},
        {"dir_count missing",
         index_of(R"({"id": "x", "root_path": "/r", "scan_time": [1, 0], "total_size": 1,
             "file_count": 2})"),
         std::nullopt},
        {"repeated key", index_of(entry_with(R"(, "total_size": 1)")), std::nullopt},
        {"entries twice", R"({"entries": [], "entries": []})", std::nullopt},
        {"no entries", R"({})", std::nullopt},
        {"stray character", index_of(entry_with("")) + "x", std::nullopt},
        {"NUL and garbage after the value", index_of(entry_with("")) + '\0' + "garbage{{{",
         std::nullopt},
        {"trailing whitespace", index_of(entry_with("")) + " \r\n\t", plain_entry()},
        {"byte-order mark", "\xEF\xBB\xBF" + index_of(entry_with("")), std::nullopt},
        {"negative count", index_of(entry_with(R"(, "fs_info": {"device_id": -1})")), std::nullopt},
        {"count too large",
         index_of(entry_with(R"(, "fs_info": {"device_id": 18446744073709551616})")), std::nullopt},
        {"fractional count", index_of(entry_with(R"(, "fs_info": {"device_id": 1.0})")),
         std::nullopt},
        {"id not a string",
         index_of(R"({"id": 5, "root_path": "/r", "scan_time": [1, 0], "total_size": 1,
             "file_count": 2, "dir_count": 3})"),
         std::nullopt},
        {"nanoseconds beyond 32 bits",
         index_of(R"({"id": "x", "root_path": "/r", "scan_time": [1, 4294967296],
             "total_size": 1, "file_count": 2, "dir_count": 3})"),
         std::nullopt},
        {"deep nesting in a skipped value",
         R"({"x": )" + std::string(129, '[') + std::string(129, ']') + R"(, "entries": []})",
         std::nullopt},
    };
    // Each case must either be refused or give exactly one entry equal to the expected one.
    // SCOPED_TRACE names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = parse_history_index(c.text);
        if (!c.expected) {
            EXPECT_FALSE(parsed.has_value());
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << parsed.error();
        ASSERT_EQ(parsed->entries.size(), 1u);
        EXPECT_EQ(parsed->entries[0], *c.expected);
    }
}

TEST(HistoryIndexReader, TimeOverflowsHaveTheirTexts) {
    // The largest u64 second count plus a full second of nanoseconds cannot carry, which has its
    // own text. With zero nanoseconds the seconds fit the field but not the time type, which gives
    // the second text.
    auto overflow = parse_history_index(index_of(
        R"({"id": "x", "root_path": "/r", "scan_time": [18446744073709551615, 1000000000],
            "total_size": 1, "file_count": 2, "dir_count": 3})"));
    ASSERT_FALSE(overflow.has_value());
    EXPECT_EQ(overflow.error(), "overflow deserializing SystemTime epoch offset");
    auto beyond = parse_history_index(index_of(
        R"({"id": "x", "root_path": "/r", "scan_time": [18446744073709551615, 0],
            "total_size": 1, "file_count": 2, "dir_count": 3})"));
    ASSERT_FALSE(beyond.has_value());
    EXPECT_EQ(beyond.error(), "overflow deserializing SystemTime");
}

// Every proper prefix of the sample must be refused, from the empty text to the text without its
// closing brace.
TEST(HistoryIndexReader, EveryTruncationIsRefused) {
    const std::string text(kSampleText);
    for (std::size_t length = 0; length < text.size(); ++length) {
        EXPECT_FALSE(parse_history_index(text.substr(0, length)).has_value()) << length;
    }
}

// The fixed seed makes the 5000 one-byte changes the same on each run. Each result is thrown away,
// so only a crash fails this test.
TEST(HistoryIndexReader, RandomByteChangesNeverCrash) {
    const std::string text(kSampleText);
    std::mt19937 random(777);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes = text;
        bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        (void)parse_history_index(bytes);
    }
}

// After a good save the folder holds only index.json, so no temporary file is left beside it. A
// save refused for a non-UTF-8 path then reports the JSON text with its prefix and leaves both the
// file and the folder as they were.
TEST(HistoryIndexFile, SavesAtomicallyAndReadsBack) {
    testing::TempDir folder;
    const auto path = folder.path() / "index.json";
    HistoryIndex index{{sample_entry(), plain_entry()}};
    ASSERT_TRUE(index.save(path).has_value());
    EXPECT_EQ(testing::count_entries(folder.path()), 1u);
    auto read = HistoryIndex::read(path);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    EXPECT_EQ(*read, index);

    HistoryEntry bad = sample_entry();
    bad.root_path = std::string("/\xFF");
    auto failed = HistoryIndex{{bad}}.save(path);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().display(), "JSON error: path contains invalid UTF-8 characters");
    EXPECT_EQ(*HistoryIndex::read(path), index) << "the old file stays whole";
    EXPECT_EQ(testing::count_entries(folder.path()), 1u);
}

TEST(HistoryIndexFile, PipesDevicesAndHugeFilesAreUnreadable) {
    testing::TempDir folder;
    const auto pipe = folder.path() / "pipe.json";
    // Neither a named pipe nor a link to /dev/zero may be read as an index.
    ASSERT_TRUE(testing::make_fifo(pipe));
    const auto zero = folder.path() / "zero.json";
    std::filesystem::create_symlink("/dev/zero", zero);
    // Refused by its length before a byte is read, so a sparse file stands in for a huge one.
    const auto huge = folder.path() / "huge.json";
    testing::write_text(huge, "{\"entries\": []}");
    std::filesystem::resize_file(huge, INDEX_MAX_BYTES + 1);
    for (const auto& path : {pipe, zero, huge}) {
        EXPECT_FALSE(HistoryIndex::read(path).has_value()) << path;
    }
}

// Nothing limits how many entries the writer puts in the index, so the reader must take a
// history far longer than any real one rather than switch the history off.
TEST(HistoryIndexFile, AHundredThousandEntriesRoundTrip) {
    testing::TempDir folder;
    const auto path = folder.path() / "index.json";
    HistoryIndex index;
    index.entries.reserve(100'000);
    // The nanoseconds, (i % 10000) × 100000, stay below one second (at most 999,900,000).
    // total_size is widened before the shift, since a 32-bit i << 30 would overflow from i = 4 on.
    for (std::uint32_t i = 0; i < 100'000; ++i) {
        HistoryEntry entry = sample_entry();
        entry.id = std::to_string(i);
        entry.root_path = "/home/user/projects/folder number " + std::to_string(i);
        entry.scan_time = epoch_time(1'700'000'000 + i, (i % 10'000) * 100'000);
        entry.total_size = std::uint64_t{i} << 30;
        entry.drive_type = i % 2 == 0 ? DriveType::SSD : DriveType::HDD;
        index.entries.push_back(std::move(entry));
    }
    ASSERT_TRUE(index.save(path).has_value());
    // The saved file must be over 8 MiB, and HistoryIndex::read still has to accept it.
    EXPECT_GT(std::filesystem::file_size(path), std::size_t{8} << 20) << "past the old limit";
    auto read = HistoryIndex::read(path);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    // EXPECT_TRUE on the comparison, rather than EXPECT_EQ, keeps gtest from printing 100,000
    // entries on a failure.
    EXPECT_TRUE(*read == index);
}

// Saving through a symbolic link must replace the target's content, while the link stays a link
// and the target keeps its 0640 mode.
TEST(HistoryIndexFile, SavingThroughALinkWritesItsTarget) {
    testing::TempDir folder;
    const auto real = folder.path() / "real.json";
    const auto link = folder.path() / "index.json";
    testing::write_text(real, "{}");
    std::filesystem::permissions(real, std::filesystem::perms(0640));
    std::filesystem::create_symlink("real.json", link);
    HistoryIndex index{{sample_entry()}};
    ASSERT_TRUE(index.save(link).has_value());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(*HistoryIndex::read(real), index);
}

}  // namespace
}  // namespace moss
