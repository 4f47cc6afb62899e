// The text and width of a tab's button in the tab strip.
#pragma once

#include <string>
#include <string_view>

#include "gui/state.h"
#include "i18n/translations.h"

namespace moss {

inline constexpr std::size_t kTabTitleChars = 18;

// "New Tab" in the current language for a tab without a folder; the volume label for the root
// folder when its facts are known, "/" otherwise; else the folder's last name ("Unknown" when it
// has none or it is not valid UTF-8). Control characters show as U+FFFD; cut to 18 characters.
std::string tab_title(const TabState& tab, const Translations& texts);

// The width of "M" times the title's UTF-8 bytes plus 76, kept within 120 and 200.
float tab_button_width(float m_width, std::string_view title);

}  // namespace moss
