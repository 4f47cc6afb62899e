/*
 * Builds the strings the history views show for saved scans: titles, search matches, date groups
 * and dates. Every date path first reduces a time to whole UTC seconds with epoch_seconds and then
 * to whole days since 1970, so scan_day_distance, clock_text and calendar_date_text treat pre-1970
 * times the same way. relative_scan_date combines those pieces with translated slots. The search
 * walks a HistoryMatchCursor one entry at a time, comparing a lower-cased path and title against a
 * query lower-cased once up front. The two card-title functions shorten long titles from the front
 * and keep a tail that starts on a UTF-8 lead byte.
 */
#include "gui/history_texts.h"

#include <chrono>
#include <cstdio>

#include "util/text_case.h"
#include "util/utf8.h"

namespace moss {

namespace {

// Splits epoch seconds into whole UTC days and the seconds within a day.
constexpr std::int64_t kSecondsPerDay = 86400;
// Three ASCII bytes, so the byte-based length limits and width estimates below count it as three.
constexpr std::string_view kEllipsis = "...";

// Whole seconds since 1970; a time before it counts as 1970 itself.
std::int64_t epoch_seconds(WallTime time) {
    // duration_cast truncates toward zero, so a time half a second before the epoch already yields
    // 0 here.
    const auto secs =
        std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return secs < 0 ? 0 : static_cast<std::int64_t>(secs);
}

struct CivilDate {
    std::int64_t year = 1970;
    unsigned month = 1;
    unsigned day = 1;
};

// Gregorian date of a day count since 1970-01-01 (days ≥ 0), by eras of 400 years.
CivilDate civil_from_days(std::int64_t days) {
    // Moves the count to start at 0000-03-01, so each shifted year ends with February and its leap
    // day; 719468 is the day count from that date to 1970-01-01.
    days += 719468;
    // 146097 days make one 400-year Gregorian cycle; days is never negative here, so plain
    // division floors.
    const std::int64_t era = days / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Each 153-day run of five months makes this exact; for example, day 306 gives (1530 + 2) /
    // 153 = 10, which is January.
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // March is 0
    CivilDate date;
    date.day = static_cast<unsigned>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    // March-based months 0..9 become 3..12, and 10..11 become 1..2.
    date.month = static_cast<unsigned>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    // January and February fall in the next civil year. Trace for day 0: 719468 gives era 4,
    // day_of_era 135080, year_of_era 369, day_of_year 306, month 10 then 1, day 1, and year 369 +
    // 1600 + 1 = 1970.
    date.year = year_of_era + era * 400 + (date.month <= 2 ? 1 : 0);
    return date;
}

// UTF-8 continuation bytes look like 10xxxxxx; cut points step over them so a tail never starts
// inside a character.
bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Only the text is lowered here; the query must already be lower-case or matches are missed.
bool contains_lowered(std::string_view text, std::string_view query) {
    return lower_case(text).find(query) != std::string::npos;
}

}  // namespace

// Relies on the group slots following Slot::group_today in HistoryGroup's order 0..3, so Earlier
// (3) reads the slot three after Today's.
std::string_view history_group_label(HistoryGroup group, const Translations& texts) {
    const auto slot =
        static_cast<Slot>(slot_index(Slot::group_today) + static_cast<std::size_t>(group));
    return texts.text(slot);
}

std::string history_entry_title(const HistoryEntry& entry) {
    std::string text = lossy_utf8(entry.root_path.native());
    // Only a bare root takes the volume label; without filesystem info the "/" itself is kept.
    if (text == "/") {
        return entry.fs_info ? entry.fs_info->volume_label() : text;
    }
    return text;
}

const HistoryEntry* next_matching_history_entry(HistoryMatchCursor& cursor) {
    while (!cursor.remaining.empty()) {
        const HistoryEntry& entry = cursor.remaining.front();
        // The cursor moves past the entry before it is tested, so a returned match is already
        // consumed and the next call resumes after it.
        cursor.remaining = cursor.remaining.subspan(1);
        // The title is tried too because a root shown under its volume label should be found by
        // that label.
        if (contains_lowered(lossy_utf8(entry.root_path.native()), cursor.query) ||
            contains_lowered(history_entry_title(entry), cursor.query)) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<const HistoryEntry*> matching_history_entries(std::span<const HistoryEntry> entries,
                                                          std::string_view search) {
    std::vector<const HistoryEntry*> shown;
    // Lowered once here and shared by every comparison; a search that lowers to empty shows every
    // entry without testing any.
    const std::string query = lower_case(search);
    if (query.empty()) {
        for (const HistoryEntry& entry : entries) {
            shown.push_back(&entry);
        }
        return shown;
    }
    // The cursor views `query`, which outlives the loop.
    HistoryMatchCursor cursor{entries, query};
    while (const HistoryEntry* entry = next_matching_history_entry(cursor)) {
        shown.push_back(entry);
    }
    return shown;
}

std::uint64_t scan_day_distance(WallTime scan_time, WallTime now) {
    // A clock before 1970 yields 0 outright, so it never gets compared as if it were the epoch.
    if (now.time_since_epoch().count() < 0) {
        return 0;
    }
    const std::int64_t today = epoch_seconds(now) / kSecondsPerDay;
    const std::int64_t scan_day = epoch_seconds(scan_time) / kSecondsPerDay;
    // Counts crossed UTC midnights, not 24-hour spans: a scan at 23:59 and now at 00:01 the next
    // day gives 1. A scan on a later day than today gives 0.
    return today > scan_day ? static_cast<std::uint64_t>(today - scan_day) : 0;
}

HistoryGroup history_group_for_days(std::uint64_t days) {
    if (days == 0) {
        return HistoryGroup::Today;
    }
    if (days == 1) {
        return HistoryGroup::Yesterday;
    }
    // Days 2 to 6 are This Week, the same range in which relative_scan_date says "N days ago".
    return days <= 6 ? HistoryGroup::ThisWeek : HistoryGroup::Earlier;
}

std::string clock_text(WallTime time) {
    const std::int64_t secs = epoch_seconds(time);
    // Example: 137130 s (1970-01-02 14:05:30) gives 137130 % 86400 = 50730, / 3600 = 14, and
    // 137130 % 3600 = 330, / 60 = 5, so "14:05".
    const auto hours = static_cast<int>(secs % kSecondsPerDay / 3600);
    const auto minutes = static_cast<int>(secs % 3600 / 60);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    return text;
}

std::string calendar_date_text(WallTime time) {
    const CivilDate date = civil_from_days(epoch_seconds(time) / kSecondsPerDay);
    // Large enough for two-digit day and month with any 64-bit year.
    char text[40];
    std::snprintf(text, sizeof text, "%02u.%02u.%lld", date.day, date.month,
                  static_cast<long long>(date.year));
    return text;
}

std::string relative_scan_date(WallTime scan_time, WallTime now, bool with_clock,
                               const Translations& texts) {
    const std::uint64_t days = scan_day_distance(scan_time, now);
    const std::string clock = clock_text(scan_time);
    std::string text;
    // Today and Yesterday always carry the clock; with_clock affects only the days-ago and
    // calendar forms.
    if (days == 0) {
        return fill_placeholder(texts.text(Slot::today_at), clock);
    }
    if (days == 1) {
        return fill_placeholder(texts.text(Slot::yesterday_at), clock);
    }
    if (days <= 6) {
        text = fill_placeholder(texts.text(Slot::days_ago), std::to_string(days));
        // The count is filled in first, then the day word that plural_days picks for that count.
        text = fill_placeholder(text, texts.plural_days(days));
    } else {
        text = calendar_date_text(scan_time);
    }
    if (with_clock) {
        text += ", ";
        text += clock;
    }
    return text;
}

std::string recent_card_title(std::string_view title) {
    constexpr std::size_t kWhole = 70;
    constexpr std::size_t kTail = 67;
    if (title.size() <= kWhole) {
        return std::string(title);
    }
    // Example: a 100-byte ASCII title starts its tail at 33, giving "..." plus 67 bytes, 70 in
    // all.
    std::size_t start = title.size() - kTail;
    // Stepping forward over continuation bytes only shortens the tail, so it stays at most 67
    // bytes; the bound stops at the end of the text.
    while (start < title.size() && is_continuation_byte(title[start])) {
        ++start;
    }
    std::string shown(kEllipsis);
    shown.append(title.substr(start));
    return shown;
}

std::string fit_title_by_m_width(std::string_view title, float m_width, float width) {
    // Each byte counts as one M width, so a multibyte character is estimated wider than a
    // single-byte one.
    auto fits = [&](std::size_t bytes) { return m_width * static_cast<float>(bytes) <= width; };
    if (fits(title.size())) {
        return std::string(title);
    }
    // Tails shrink as their first character moves right, so the first that fits is the longest.
    // The whole title (starting at character 0) is never a tail, nor is the empty one.
    std::size_t offset = 0;
    while (true) {
        ++offset;
        while (offset < title.size() && is_continuation_byte(title[offset])) {
            ++offset;
        }
        // No tail fits, or the title is a single character: only the ellipsis is returned, even
        // when it is itself wider than `width`.
        if (offset >= title.size()) {
            return std::string(kEllipsis);
        }
        // Example: m_width 8 and width 100 allow 12 bytes; a 20-byte ASCII title fails whole at
        // 160 px, and offset 11 is the first that fits, 3 + 9 = 12 bytes, 96 px.
        if (fits(kEllipsis.size() + title.size() - offset)) {
            std::string shown(kEllipsis);
            shown.append(title.substr(offset));
            return shown;
        }
    }
}

}  // namespace moss
