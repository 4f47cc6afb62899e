// The end of the active tab's scan: a toast with the totals, then the result saved to history.
#pragma once

#include <string_view>

#include "gui/mod.h"

namespace moss {

inline constexpr std::string_view kScanFailed = "Не удалось просканировать: {}";
inline constexpr std::string_view kSaveFailed = "Не удалось сохранить в историю: {}";

// Seconds from the scan's start to its end; 0 when either is missing or the end comes first.
double scan_duration_seconds(const TabState& tab);

// Acts only when the active tab was scanning at the start of the frame, is not now, and its
// tree has a named root. A root folder that could not be listed gives an Error toast with the
// system's words and nothing is saved; the tab keeps what it shows. A failed save is written to
// standard error and shown in an Error toast; the tab keeps its result either way.
void report_finished_scan(App& app, bool was_scanning);

}  // namespace moss
