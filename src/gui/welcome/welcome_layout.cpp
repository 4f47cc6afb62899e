/*
 * Window-free layout arithmetic for the welcome page: spacing snapped to 1/32 px, how many recent
 * cards fit, the border style with its animated dash offset, the dash pattern split into
 * stretches, and the drive-card click rule, which writes through the references in
 * DriveModeFields.
 */
#include "gui/welcome/welcome_layout.h"

#include <algorithm>
#include <cmath>

namespace moss {

float snapped_space(float space) {
    // This test also sends NaN to 0. For example, 312.3 becomes floor(9993.6) / 32 = 312.28125.
    if (!(space > 0.0f)) {
        return 0.0f;
    }
    return std::floor(space * 32.0f) / 32.0f;
}

float centring_space(float available_width, float item_width) {
    return snapped_space((available_width - item_width) / 2.0f);
}

std::uint32_t recent_visible_rows(float height) {
    constexpr float kMaxRows = 1u << 20;
    // For example, a height of 400 gives floor((400 − 52) / 60) = floor(5.8) = 5 rows.
    const float rows = std::floor((height - 36.0f - 16.0f) / kRecentCardPitch);
    // Clamp in floating point first: NaN and huge values have no integer to convert to.
    if (!(rows >= 1.0f)) {
        return 1;
    }
    return static_cast<std::uint32_t>(std::min(rows, kMaxRows));
}

float dash_offset(float elapsed) {
    // 28 px per second, folded into one 14 px period. For example, 0.7 s gives 0.7 × 28 = 19.6,
    // and 19.6 mod 14 = 5.6.
    return std::fmod(std::fmod(elapsed, 2.0f) * 0.5f * 14.0f * 4.0f, 14.0f);
}

DropZoneBorder drop_zone_border(bool files_hovering, bool pointer_inside, float elapsed) {
    if (files_hovering) {
        return DropZoneBorder{8.0f, 6.0f, 2.0f, true, dash_offset(elapsed)};
    }
    if (pointer_inside) {
        return DropZoneBorder{8.0f, 6.0f, 2.0f, true, 0.0f};
    }
    return DropZoneBorder{};
}

std::vector<DashStretch> dash_stretches(float length, float dash, float gap, float offset) {
    std::vector<DashStretch> stretches;
    // A pattern that does not advance would never end.
    if (!(length >= 0.1f) || !std::isfinite(length) || !(dash + gap > 0.0f) ||
        !std::isfinite(offset)) {
        return stretches;
    }
    // Starting at −offset cuts the first dash short. For example, length 20, dash 8, gap 6 and
    // offset 5 give [0,3] and [9,17], and the loop stops at p=23.
    for (float p = -offset; p < length; p += dash + gap) {
        const float from = std::max(p, 0.0f);
        const float to = std::min(p + dash, length);
        if (to > from) {
            stretches.push_back({from, to});
        }
    }
    return stretches;
}

std::optional<DriveType> click_drive_card(DriveType card, DriveModeFields fields) {
    const DriveType other = card == DriveType::SSD ? DriveType::HDD : DriveType::SSD;
    // A card against the detected drive only sets the pending mode. For example, clicking HDD on a
    // detected SSD stores pending HDD and returns nullopt; with no detected drive, the mode is set
    // at once.
    if (fields.detected_drive == other) {
        fields.pending_drive_mode = card;
        return std::nullopt;
    }
    fields.drive_mode = card;
    fields.drive_mode_manual = true;
    return card;
}

}  // namespace moss
