// The contents of the chart's segment tooltip and of a legend row's tooltip. Call between the
// toolkit's BeginTooltip and EndTooltip.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/fonts.h"
#include "gui/icons.h"
#include "gui/sunburst/legend_model.h"
#include "i18n/translations.h"

namespace moss {

struct TooltipContext {
    const Translations& texts;
    const FontSet& fonts;
    IconCache& icons;
    float pixels_per_point = 1.0f;
};

// Kind (with its folder or file icon), name, both sizes and, for folders, the two counts.
void segment_tooltip(const TooltipContext& context, float max_width, bool is_dir,
                     std::string_view name, std::uint64_t disk_size, std::uint64_t size,
                     std::uint64_t file_count, std::uint64_t dir_count);

// Name, size with share, and for folders the fixed double-click hint.
void legend_row_tooltip(const TooltipContext& context, const LegendEntry& entry);

// "12.3%": one decimal, then the sign.
std::string percent_text(float percent);

inline constexpr std::string_view kLegendRowHint = "Двойной клик для перехода";

}  // namespace moss
