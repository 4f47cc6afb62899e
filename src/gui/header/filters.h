// The header's name filters: the "+" button with its kind menu, a chip per set filter and the
// editor of a filter being typed. Every request leaves as one FilterPopupAction.
#pragma once

#include <optional>
#include <string>

#include <imgui.h>

#include "gui/header/filter_actions.h"
#include "gui/header/header_context.h"

namespace moss {

// Lays the controls out in reading order, each after a 4-px gap: the include position, the
// exclude position, then "+". The last request of the frame wins.
std::optional<FilterPopupAction> header_filter_controls(HeaderContext& context,
                                                        LeftToRight& layout);
// The width the controls above take, their gaps included.
float header_filter_controls_width(const HeaderContext& context);

// The kind menu's rows for the unset filters.
void filter_kind_menu(HeaderContext& context, std::optional<FilterPopupAction>& slot);

// A set filter: "+ pattern" or "− pattern" on accent or danger with a "×" that clears it.
std::optional<FilterPopupAction> filter_chip(HeaderContext& context, ImVec2 min, bool exclude,
                                             const std::string& pattern);

// The open editor: the sign and a text field; Enter applies, Escape cancels.
std::optional<FilterPopupAction> filter_input(HeaderContext& context, ImVec2 min, bool exclude,
                                              const std::string& editor_text);

// Widths of a chip and of the editor.
float filter_chip_width(const FontSet& fonts, bool exclude, const std::string& pattern);
float filter_input_width(const FontSet& fonts, bool exclude);

inline constexpr float kFilterChipHeight = 28.0f;

}  // namespace moss
