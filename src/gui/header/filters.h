// The header's name filters: the "+" button with its kind menu, a chip per set filter and the
// editor of a filter being typed. Every request leaves as one FilterPopupAction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "gui/header/controls_row.h"
#include "gui/header/filter_actions.h"
#include "gui/header/header_context.h"

namespace moss {

// Lays the controls out in reading order, each after a 4-px gap and as wide as `widths` says
// (one width for each of header_filter_spaces): the include position, the exclude position, then
// "+". The last request of the frame wins.
std::optional<FilterPopupAction> header_filter_controls(HeaderContext& context, LeftToRight& layout,
                                                        const std::vector<float>& widths);
// The controls above in reading order, with the widths they want and the least they can take.
std::vector<FilterSpace> header_filter_spaces(const HeaderContext& context);

// The kind menu's rows for the unset filters.
void filter_kind_menu(HeaderContext& context, std::optional<FilterPopupAction>& slot);

// A set filter: "+ pattern" or "− pattern" on accent or danger with a "×" that clears it; a
// chip narrower than its whole text cuts the pattern with "…".
std::optional<FilterPopupAction> filter_chip(HeaderContext& context, ImVec2 min, bool exclude,
                                             const std::string& pattern, float width);

// The open editor: the sign and a text field filling the rest of `width`; Enter applies,
// Escape cancels.
std::optional<FilterPopupAction> filter_input(HeaderContext& context, ImVec2 min, bool exclude,
                                              const std::string& editor_text, float width);

// The widths a chip and the editor want.
float filter_chip_width(const FontSet& fonts, bool exclude, const std::string& pattern);
float filter_input_width(const FontSet& fonts, bool exclude);

inline constexpr float kFilterChipHeight = 28.0f;

}  // namespace moss
