/*
 * Works out paint-time geometry and label choices for treemap cells without touching any draw
 * list. It covers area with negative sides clamped, the stacked translucent layers of a lifted
 * cell's shadow, a font size chosen from the shorter side, and which kind of label a cell gets.
 * `plan_cell_label` first caps the name at one character per 8 px of inner width, then cuts it by
 * measured width through `fit_label`.
 */
#include "gui/treemap/cell_geometry.h"

#include <algorithm>
#include <cmath>

#include "util/format.h"
#include "util/utf8.h"

namespace moss {

float clamped_area(Rect r) {
    // A NaN width fails the comparison and counts as 0.
    const float w = r.width() > 0.0f ? r.width() : 0.0f;
    const float h = r.height() > 0.0f ? r.height() : 0.0f;
    return w * h;
}

std::vector<ShadowLayer> shadow_layers(Rect r, float f) {
    std::vector<ShadowLayer> layers;
    // Also rejects NaN.
    if (!(f > 0.01f)) {
        return layers;
    }
    for (int i = 0; i < 20; ++i) {
        const float t = static_cast<float>(i) / 19.0f;
        // Alpha follows a bell curve in t that peaks near t = 0.3; at f = 1, t = 0 gives about
        // 4.5, and t = 1 gives about 0.37, which truncates to 0 and is skipped.
        const float d = (t - 0.3f) * 2.5f;
        const float g = std::exp(-(d * d));
        const float alpha = std::clamp(8.0f * f * g, 0.0f, 255.0f);
        const auto a = static_cast<std::uint8_t>(alpha);
        if (a == 0) {
            continue;
        }
        // Each later layer spreads wider (8t sideways, 2.4t vertically), shifts 3f·t right and
        // 20f·t down, and rounds 2 to 10 px.
        const float dx = 3.0f * f * t;
        const float dy = 20.0f * f * t;
        layers.push_back(ShadowLayer{Rect{r.min_x - 8.0f * t + dx, r.min_y - 2.4f * t + dy,
                                          r.max_x + 8.0f * t + dx, r.max_y + 2.4f * t + dy},
                                     std::round(8.0f * t + 2.0f), a});
    }
    return layers;
}

float label_font_size(float width, float height) {
    // A 100×60 cell gives m = 60 and font 10.
    const float m = std::min(width, height);
    if (m < 40.0f) {
        return 9.0f;
    }
    if (m < 80.0f) {
        return 10.0f;
    }
    if (m < 150.0f) {
        return 11.0f;
    }
    return 13.0f;
}

CellLabel plan_cell_label(float w, float h, std::string_view name, bool is_folder,
                          std::uint64_t value, const TextWidth& name_width) {
    CellLabel label;
    label.font = label_font_size(w, h);
    if (w > 40.0f && h > 20.0f) {
        // Cells wider than 88 px get the full size text, narrower ones the short count.
        label.size = (w - 8.0f > 80.0f) ? format_size(value) : format_count_short(value);
        const float room = cell_label_room(w);
        // Character budget at 8 px a character: w = 100 gives floor(92 / 8) = 11; with w > 40, n
        // is at least 4.
        const auto n = static_cast<std::int64_t>(std::floor((w - 8.0f) / 8.0f));
        const auto c = static_cast<std::int64_t>(utf8_char_count(name));
        // The whole name is used when it fits both by count and by measured width; otherwise it is
        // cut below.
        if (n >= 4 && c <= n) {
            if (const float width = name_width(name); width <= room) {
                label.kind = CellLabel::Kind::NameAndSize;
                label.name = std::string(name);
                label.name_width = width;
                return label;
            }
        } else if (n <= 5) {
            label.kind = CellLabel::Kind::SizeOnly;
            return label;
        }
        const auto budget = static_cast<std::size_t>(std::min(n, c));
        std::string buffer;
        const FittedLabel fitted =
            fit_label(name, budget, room, is_folder ? LabelCut::End : LabelCut::KeepExtension,
                      name_width, buffer);
        label.name = std::string(fitted.text);
        label.name_width = fitted.width;
        // A cut that leaves fewer than 4 real characters shows only the size, though name stays
        // filled.
        label.kind = count_chars_without_ellipsis(fitted.text) < 4 ? CellLabel::Kind::SizeOnly
                                                                   : CellLabel::Kind::NameAndSize;
    } else if (w > 20.0f && h > 15.0f) {
        label.kind = CellLabel::Kind::CompactOnly;
        label.size = format_count_short(value);
    }
    return label;
}

}  // namespace moss
