// The hover tooltips of treemap cells, drawn into the toolkit's tooltip window.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/fonts.h"
#include "gui/icons.h"
#include "i18n/translations.h"
#include "tree/tree.h"

namespace moss {

// What a tooltip needs beyond its lines.
struct TooltipContext {
    const Translations& texts;
    const FontSet* fonts = nullptr;
    IconCache& icons;
    float pixels_per_point = 1.0f;
};

// Kind, name, both sizes, the counts of a folder and the node's state.
void treemap_node_tooltip(const TooltipContext& context, float max_width, bool is_folder,
                          std::string_view name, std::uint64_t size, std::uint64_t disk_size,
                          std::uint64_t file_count, std::uint64_t folder_count,
                          NodeState::Kind state, std::string_view error_message);

// The folded files of an Other block: their number, total size and the expand hint.
void other_block_tooltip(const TooltipContext& context, float max_width, std::uint64_t folded_count,
                         std::uint64_t folded_size);

}  // namespace moss
