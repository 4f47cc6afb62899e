/*
 * Builds the status bar's single strings from plain facts. It picks the scan duration from a
 * loaded value or two steady-clock points, names the SSD/HDD mode with the filesystem type, and
 * formats labelled texts for the seconds and the local scan date. The duration and date texts both
 * go through labelled_value.
 */
#include "gui/status_bar/status_texts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/local_time.h"

namespace moss {

std::optional<double> scan_duration(std::optional<double> loaded_seconds,
                                    std::optional<std::chrono::steady_clock::time_point> started,
                                    std::optional<std::chrono::steady_clock::time_point> finished) {
    // A loaded duration takes precedence over the clock points, even when both are set.
    if (loaded_seconds) {
        // A damaged saved scan may carry inf or NaN; such a duration is not shown.
        if (!std::isfinite(*loaded_seconds)) {
            return std::nullopt;
        }
        return *loaded_seconds;
    }
    if (!started || !finished) {
        return std::nullopt;
    }
    // A finish before the start gives 0.0 rather than a negative time.
    if (*finished < *started) {
        return 0.0;
    }
    return std::chrono::duration<double>(*finished - *started).count();
}

std::string scan_mode_text(bool hdd, const std::optional<FilesystemInfo>& fs_info) {
    std::string text = hdd ? "HDD" : "SSD";
    if (fs_info) {
        text += ": ";
        text += fs_info->fs_type_upper();
    }
    return text;
}

std::optional<std::string> scan_mode_hint(const std::optional<FilesystemInfo>& fs_info) {
    if (!fs_info) {
        return std::nullopt;
    }
    return fs_info->fs_type_upper();
}

std::string labelled_value(std::string_view label, std::string_view value) {
    std::string text(label);
    text += ' ';
    text += value;
    return text;
}

std::string duration_text(std::string_view label, double seconds) {
    char number[64];
    // %.2f rounds to two places: 3.456 seconds gives "3.46", so the text is the label, then " 3.46
    // sec.".
    std::snprintf(number, sizeof number, "%.2f", seconds);
    return labelled_value(label, number) + " sec.";
}

std::optional<std::string> scan_date_text(std::string_view label, WallTime scan_time) {
    // Floored to whole seconds before local formatting, so a sub-second part never rounds the
    // minute up.
    const auto seconds =
        std::chrono::floor<std::chrono::seconds>(scan_time.time_since_epoch()).count();
    std::optional<std::string> when = format_local_time(seconds, "%d.%m.%y   %H:%M");
    if (!when) {
        return std::nullopt;
    }
    return labelled_value(label, *when);
}

}  // namespace moss
