// The end of the active tab's scan: a toast with the totals, then the result saved to history.
#pragma once

#include "gui/mod.h"

namespace moss {

// Seconds from the scan's start to its end; 0 when either is missing or the end comes first.
double scan_duration_seconds(const TabState& tab);

// Acts only when the active tab was scanning at the start of the frame, is not now, and its
// tree has a named root. A failed save goes to standard error, nowhere else.
void report_finished_scan(App& app, bool was_scanning, Instant now);

}  // namespace moss
