/*
 * Tests the pure text helpers behind the history list: an entry's title, the search over paths and
 * titles, the distance in UTC days and its group, clock and date text, relative dates in several
 * languages, and two ways of shortening a title from the left. Every time is built from epoch
 * seconds through at, so no clock, file or window takes part. The cases also pin the edges:
 * instants before 1970, scans in the future, and UTF-8 characters that a cut would split.
 */
#include "gui/history_texts.h"

#include <gtest/gtest.h>

#include <chrono>

namespace moss {
namespace {

using std::chrono::seconds;

// 2024-03-10 12:00:00 UTC.
constexpr std::int64_t kMarch10Noon = 1710072000;

// Seconds are cast to the clock's own duration; a negative count gives an instant before the
// epoch.
WallTime at(std::int64_t epoch_seconds) {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(seconds(epoch_seconds)));
}

// The id is set to the path, so search results can be compared as lists of paths.
HistoryEntry entry_at(std::string path, std::optional<FilesystemInfo> info = std::nullopt) {
    HistoryEntry entry;
    entry.id = path;
    entry.root_path = std::move(path);
    entry.fs_info = std::move(info);
    return entry;
}

TEST(HistoryTexts, TitleIsThePathOrTheVolumeLabelOfTheRoot) {
    FilesystemInfo named;
    // With an empty volume name, the device name is used in the title, giving "disk0 /".
    named.volume_name = "";
    named.device_name = "disk0";
    FilesystemInfo typed;
    // The filesystem type appears in upper case before the root, giving "NTFS /".
    typed.fs_type = "ntfs";
    struct Case {
        HistoryEntry entry;
        std::string title;
    };
    const Case cases[] = {
        {entry_at("C:\\"), "C:\\"},
        {entry_at("/"), "/"},
        {entry_at("/", FilesystemInfo{}), "/"},
        {entry_at("/", named), "disk0 /"},
        {entry_at("/", typed), "NTFS /"},
        {entry_at("/home/me"), "/home/me"},
        // A long path is never shortened here; a bad byte is replaced.
        {entry_at(std::string(300, 'a')), std::string(300, 'a')},
        {entry_at("/data/\xFFx"), "/data/\xEF\xBF\xBDx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(history_entry_title(c.entry), c.title) << c.entry.root_path;
    }
}

TEST(HistoryTexts, SearchMatchesThePathOrTheTitleInHistoryOrder) {
    FilesystemInfo named;
    // "Backup" appears in the title of the "/" entry but not in its path.
    named.volume_name = "Backup";
    const std::vector<HistoryEntry> entries = {
        entry_at("C:\\Users\\Me"), entry_at("/srv/Music"), entry_at("/", named),
        entry_at("/home/users"),   entry_at("/ПАПКА"),
    };
    struct Case {
        std::string search;
        std::vector<std::string> ids;
    };
    // An empty search matches every entry and keeps the input order.
    const Case cases[] = {
        {"", {"C:\\Users\\Me", "/srv/Music", "/", "/home/users", "/ПАПКА"}},
        {"users", {"C:\\Users\\Me", "/home/users"}},
        {"USERS", {"C:\\Users\\Me", "/home/users"}},
        // Only the volume label of the root entry holds it: matched through the title.
        {"backup", {"/"}},
        {"папка", {"/ПАПКА"}},
        // Spaces count; no wildcards.
        {" users", {}},
        {"*", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (const HistoryEntry* entry : matching_history_entries(entries, c.search)) {
            ids.push_back(entry->id);
        }
        EXPECT_EQ(ids, c.ids) << c.search;
    }
}

TEST(HistoryTexts, CursorStepsPastWhatItExamined) {
    const std::vector<HistoryEntry> entries = {entry_at("/a/x"), entry_at("/b"), entry_at("/c/x")};
    // The cursor holds the entries not yet examined; each call takes the next match and drops what
    // it looked at.
    HistoryMatchCursor cursor{entries, "x"};
    EXPECT_EQ(next_matching_history_entry(cursor), &entries[0]);
    // After the first match only the two entries after it remain.
    EXPECT_EQ(cursor.remaining.size(), 2u);
    EXPECT_EQ(next_matching_history_entry(cursor), &entries[2]);
    // "/b" was examined and skipped on the way to "/c/x", so nothing remains.
    EXPECT_TRUE(cursor.remaining.empty());
    EXPECT_EQ(next_matching_history_entry(cursor), nullptr);
}

TEST(HistoryTexts, DayDistanceCountsUtcMidnights) {
    struct Case {
        std::int64_t scan;
        std::int64_t now;
        std::uint64_t days;
        HistoryGroup group;
    };
    const std::int64_t day = 86400;
    // Noon minus 43200 s is the UTC midnight that starts the same day.
    const std::int64_t midnight = kMarch10Noon - day / 2;
    // Two seconds across a midnight already count as one day. A scan in the future counts as 0. A
    // scan before 1970 counts from the epoch: 1710072000 / 86400 = 19792.5, which floors to 19792.
    const Case cases[] = {
        {midnight - 1, midnight + 1, 1, HistoryGroup::Yesterday},  // 23:59:59, then 00:00:01
        {midnight - 600, midnight + 600, 1, HistoryGroup::Yesterday},
        {midnight + 600, midnight + day - 600, 0, HistoryGroup::Today},
        {kMarch10Noon + 3600, kMarch10Noon, 0, HistoryGroup::Today},  // in the future
        {kMarch10Noon - 2 * day, kMarch10Noon, 2, HistoryGroup::ThisWeek},
        {kMarch10Noon - 6 * day, kMarch10Noon, 6, HistoryGroup::ThisWeek},
        {kMarch10Noon - 7 * day, kMarch10Noon, 7, HistoryGroup::Earlier},
        {-5 * day, kMarch10Noon, 19792, HistoryGroup::Earlier},  // before 1970: the epoch
        {kMarch10Noon, -day, 0, HistoryGroup::Today},            // a clock before 1970
    };
    for (const Case& c : cases) {
        // The distance is unsigned, so a clock behind the scan gives 0 and never a negative count.
        const std::uint64_t days = scan_day_distance(at(c.scan), at(c.now));
        EXPECT_EQ(days, c.days) << c.scan << " seen at " << c.now;
        // 0 days gives Today, 1 gives Yesterday, 2 to 6 give ThisWeek, and 7 or more give Earlier.
        EXPECT_EQ(history_group_for_days(days), c.group) << c.scan;
    }
}

TEST(HistoryTexts, ClockAndCalendarInUtc) {
    struct Case {
        std::int64_t time;
        std::string clock;
        std::string date;
    };
    // -1 prints as the epoch itself, so times before 1970 are clamped. 1704067199 is one second
    // before a midnight and prints 23:59, so minutes are cut, not rounded.
    const Case cases[] = {
        {0, "00:00", "01.01.1970"},          {-1, "00:00", "01.01.1970"},
        {1709208000, "12:00", "29.02.2024"}, {1704067199, "23:59", "31.12.2023"},
        {1709802300, "09:05", "07.03.2024"}, {951782400, "00:00", "29.02.2000"},
        {4107542400, "00:00", "01.03.2100"},  // 2100 is not a leap year
        {7289654399, "23:59", "31.12.2200"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock_text(at(c.time)), c.clock) << c.time;
        EXPECT_EQ(calendar_date_text(at(c.time)), c.date) << c.time;
    }
}

TEST(HistoryTexts, RelativeDateByDistanceAndLanguage) {
    const std::int64_t day = 86400;
    const std::int64_t scan = 1709208000;  // 29.02.2024 12:00
    struct Case {
        Language language;
        std::int64_t seen_after;
        bool with_clock;
        std::string text;
    };
    // Today and Yesterday always carry the clock. From 2 to 6 days the clock appears only with
    // with_clock, and from 7 days the calendar date replaces the count. Russian picks its plural
    // form by the number, so 3 and 5 differ.
    const Case cases[] = {
        {Language::English, 0, false, "Today, 12:00"},
        {Language::English, 0, true, "Today, 12:00"},
        {Language::English, day, true, "Yesterday, 12:00"},
        {Language::English, 3 * day, false, "3 days ago"},
        {Language::English, 3 * day, true, "3 days ago, 12:00"},
        {Language::English, 6 * day, false, "6 days ago"},
        {Language::English, 7 * day, false, "29.02.2024"},
        {Language::English, 10 * day, false, "29.02.2024"},
        {Language::English, 10 * day, true, "29.02.2024, 12:00"},
        {Language::German, 3 * day, false, "vor 3 Tagen"},
        {Language::French, 2 * day, false, "il y a 2 jours"},
        {Language::Russian, 3 * day, false, "3 дня назад"},
        {Language::Russian, 5 * day, false, "5 дней назад"},
        {Language::Russian, 0, false, "Сегодня, 12:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(relative_scan_date(at(scan), at(scan + c.seen_after), c.with_clock,
                                     translations_for(c.language)),
                  c.text)
            << c.seen_after;
    }
    // Seen one second after midnight, a scan at 23:59:59 is yesterday's.
    const std::int64_t late = 1704067199;
    // Two seconds later the clock is past midnight, so the scan falls on the previous day.
    EXPECT_EQ(
        relative_scan_date(at(late), at(late + 2), false, translations_for(Language::English)),
        "Yesterday, 23:59");
}

TEST(HistoryTexts, GroupLabelsFromTheTable) {
    const Translations& english = translations_for(Language::English);
    EXPECT_EQ(history_group_label(HistoryGroup::Today, english), "Today");
    EXPECT_EQ(history_group_label(HistoryGroup::Yesterday, english), "Yesterday");
    EXPECT_EQ(history_group_label(HistoryGroup::ThisWeek, english), "This Week");
    EXPECT_EQ(history_group_label(HistoryGroup::Earlier, english), "Earlier");
}

TEST(HistoryTexts, RecentCardTitleKeepsTheLongestWholeTail) {
    // 70 bytes is the limit, so a 70-byte title is kept whole.
    const std::string seventy(70, 'a');
    EXPECT_EQ(recent_card_title(seventy), seventy);
    const std::string seventy_one = "b" + seventy;
    // For 71 bytes, "..." plus the last 67 bytes makes exactly 70.
    EXPECT_EQ(recent_card_title(seventy_one), "..." + seventy_one.substr(4));
    EXPECT_EQ(recent_card_title(seventy_one).size(), 70u);
    // Byte 67 from the end is the second byte of "é": the tail starts at the next character.
    const std::string accented = std::string(10, 'x') + "\xC3\xA9" + std::string(66, 'y');
    EXPECT_EQ(recent_card_title(accented), "..." + std::string(66, 'y'));
    // Here it is the first byte of "é": the tail keeps it whole.
    const std::string starts = std::string(10, 'x') + "\xC3\xA9" + std::string(65, 'y');
    EXPECT_EQ(recent_card_title(starts), "...\xC3\xA9" + std::string(65, 'y'));
    EXPECT_EQ(recent_card_title(""), "");
}

TEST(HistoryTexts, MWidthFitCountsBytes) {
    // 10 px per byte in 100 px: at most 10 bytes, "..." leaves 7 for the tail.
    struct Case {
        std::string title;
        std::string shown;
    };
    const Case cases[] = {
        {"/abcdefghi", "/abcdefghi"},
        {"/abcdefghij", "...defghij"},
        {"/home/user/projects", "...rojects"},
        // Cyrillic letters take two bytes: fewer characters fit than of the ASCII title.
        {"/папки/документы", "...нты"},
        // The single-character tail still has 4 bytes: nothing shorter fits.
        {"\xF0\x9F\x8C\xB3\xF0\x9F\x8C\xB3\xF0\x9F\x8C\xB3", "...\xF0\x9F\x8C\xB3"},
        {"\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6\xE2\x80\xA6x", "...\xE2\x80\xA6\xE2\x80\xA6x"},
    };
    for (const Case& c : cases) {
        // The width of "M" is 10 px and the space is 100 px, so every byte counts 10 px, whatever
        // the character.
        EXPECT_EQ(fit_title_by_m_width(c.title, 10.0f, 100.0f), c.shown) << c.title;
    }
    // 5 px holds less than one byte, so only "..." is shown, even for a one-byte title.
    EXPECT_EQ(fit_title_by_m_width("/abcdef", 10.0f, 5.0f), "...");
    EXPECT_EQ(fit_title_by_m_width("x", 10.0f, 5.0f), "...");
    // An empty title stays empty, even with no width at all.
    EXPECT_EQ(fit_title_by_m_width("", 10.0f, 0.0f), "");
}

}  // namespace
}  // namespace moss
