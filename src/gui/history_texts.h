// The texts every place showing a saved scan shares: its title, the search match, its date group
// and its date. Dates are UTC. `now` is the wall time the caller read once for the whole frame, so
// that one entry's group and date always agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_index.h"
#include "i18n/translations.h"
#include "scanner/scan_types.h"

namespace moss {

enum class HistoryGroup : std::uint8_t { Today = 0, Yesterday = 1, ThisWeek = 2, Earlier = 3 };

// The group's label in the table ("Today", "Yesterday", "This Week", "Earlier").
std::string_view history_group_label(HistoryGroup group, const Translations& texts);

// The root path as text (invalid UTF-8 replaced); a bare "/" becomes its volume's label.
std::string history_entry_title(const HistoryEntry& entry);

// One step of the history search. `query` is already lower-cased and not empty; each call moves
// past the entries it examined and returns the next one whose path or title contains the query,
// or null once the entries are used up.
struct HistoryMatchCursor {
    std::span<const HistoryEntry> remaining;
    std::string_view query;
};
const HistoryEntry* next_matching_history_entry(HistoryMatchCursor& cursor);

// The entries the history list shows for a search text as typed: all of them for an empty text,
// else those matching its lower-cased form, in history order.
std::vector<const HistoryEntry*> matching_history_entries(std::span<const HistoryEntry> entries,
                                                          std::string_view search);

// UTC midnights passed from the scan to now; 0 for a future scan or a clock before 1970.
std::uint64_t scan_day_distance(WallTime scan_time, WallTime now);

HistoryGroup history_group_for_days(std::uint64_t days);

// "HH:MM" of the UTC time of day; times before 1970 count as the epoch.
std::string clock_text(WallTime time);

// "DD.MM.YYYY" of the UTC date; times before 1970 count as the epoch.
std::string calendar_date_text(WallTime time);

// "Today, 14:05", "Yesterday, 14:05", "3 days ago" or "07.03.2024" in the table's language;
// `with_clock` adds ", 14:05" to the last two forms.
std::string relative_scan_date(WallTime scan_time, WallTime now, bool with_clock,
                               const Translations& texts);

// The welcome page's card title: titles above 70 bytes become "..." and their longest tail of at
// most 67 bytes that starts on a character.
std::string recent_card_title(std::string_view title);

// The history panel's card title, fitted to `width` px by an estimate of `m_width` px (the
// letter M) per UTF-8 byte: whole, else "..." and the longest tail that fits, else "...".
std::string fit_title_by_m_width(std::string_view title, float m_width, float width);

}  // namespace moss
