// The texts of the status bar, built from a tab's facts. No drawing here.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "gui/scanning_dots.h"
#include "scanner/filesystem_info.h"
#include "scanner/scan_types.h"

namespace moss {

// How long the tab's scan took: the duration loaded with a saved result, else end − start of a
// scan run in this tab (0 when the end lies before the start), else none (also while it runs).
// A loaded duration that is not a finite number counts as none.
std::optional<double> scan_duration(std::optional<double> loaded_seconds,
                                    std::optional<std::chrono::steady_clock::time_point> started,
                                    std::optional<std::chrono::steady_clock::time_point> finished);

// "SSD" or "HDD", and with filesystem facts ": " and the upper-cased type (even when empty).
std::string scan_mode_text(bool hdd, const std::optional<FilesystemInfo>& fs_info);

// The hint of the mode tooltip: the upper-cased filesystem type when the facts exist.
std::optional<std::string> scan_mode_hint(const std::optional<FilesystemInfo>& fs_info);

// "{} {}": a label, one space, a value.
std::string labelled_value(std::string_view label, std::string_view value);

// "{} {:.2} sec." with the label and the seconds.
std::string duration_text(std::string_view label, double seconds);

// "{} {}   {}": the label, the local date "%d.%m.%y" and the time "%H:%M". None when the local
// time cannot be made; the duration is then left out as well.
std::optional<std::string> scan_date_text(std::string_view label, WallTime scan_time);

}  // namespace moss
