// The welcome page's measures and rules that need no window: where the drop zone sits, how its
// border looks and moves, how many recent scans fit, and what a drive-mode card click does.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scanner/scan_types.h"

namespace moss {

inline constexpr float kDropZoneWidth = 576.0f;
inline constexpr float kDropZoneHeight = 292.0f;
inline constexpr float kRecentCardWidth = 672.0f;
inline constexpr float kRecentCardHeight = 56.0f;
// A card and the 4 px after it; the list runs with no other vertical spacing.
inline constexpr float kRecentCardPitch = 60.0f;

// A layout space snapped down to a multiple of 1/32 px, never negative.
float snapped_space(float space);

// The space before a centred item of `item_width` in `available_width`: the drop zone starts at
// 312 px in a 1200 px page and at the left edge on a page narrower than itself.
float centring_space(float available_width, float item_width);

// Recent-scan cards shown without scrolling in `height` px (what is left below the drop zone):
// at least 1, also for a negative, huge or NaN height.
std::uint32_t recent_visible_rows(float height);

struct DropZoneBorder {
    float dash = 6.0f;
    float gap = 4.0f;
    float width = 1.0f;
    bool accent = false;  // accent_bright instead of border
    float offset = 0.0f;
};

// Files dragged over the window win over the pointer; `elapsed` is seconds since the app began.
DropZoneBorder drop_zone_border(bool files_hovering, bool pointer_inside, float elapsed);

// The moving dashes' offset: 28 px a second, wrapping every half second (one 14 px period).
float dash_offset(float elapsed);

// The stretches [from, to] along a segment of `length` px that a dash pattern covers, the pattern
// shifted back by `offset`. Nothing for a segment shorter than 0.1 px.
struct DashStretch {
    float from = 0.0f;
    float to = 0.0f;
};
std::vector<DashStretch> dash_stretches(float length, float dash, float gap, float offset);

// The drive-mode fields of the application that the cards change at once.
struct DriveModeFields {
    DriveType& drive_mode;
    bool& drive_mode_manual;
    const std::optional<DriveType>& detected_drive;
    std::optional<DriveType>& pending_drive_mode;
};

// A click on the card of `card` (not the selected one): a mode against the detected drive waits
// for confirmation; any other is set at once and returned for the shell to announce.
std::optional<DriveType> click_drive_card(DriveType card, DriveModeFields fields);

}  // namespace moss
