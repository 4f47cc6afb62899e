/*
 * Derives a tab's button title and width. untrimmed_title picks the raw text from the tab's state;
 * tab_title then replaces control characters and shortens the result to kTabTitleChars;
 * tab_button_width sizes the button from the title's byte length.
 */
#include "gui/tab_title.h"

#include <algorithm>

#include "util/folder_path.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {
namespace {

std::string untrimmed_title(const TabState& tab, const Translations& texts) {
    if (!tab.root_path) {
        return std::string(texts.text(Slot::new_tab));
    }
    // Compares the native path string exactly, so only "/" itself counts as the root.
    if (tab.root_path->native() == "/") {
        return tab.fs_info ? tab.fs_info->volume_label() : std::string("/");
    }
    // Stripping trailing separators first makes "/home/user/" give "user" rather than an empty
    // name.
    const std::filesystem::path name = strip_trailing_separators(*tab.root_path).filename();
    const std::string& bytes = name.native();
    if (bytes.empty() || bytes == "." || bytes == ".." || !is_valid_utf8(bytes)) {
        // Returned untranslated, unlike the "New Tab" text.
        return "Unknown";
    }
    return bytes;
}

}  // namespace

std::string tab_title(const TabState& tab, const Translations& texts) {
    // Controls are replaced before the cut, so the 18-character limit applies to the text as
    // shown.
    return truncate_with_ellipsis(without_controls(untrimmed_title(tab, texts)), kTabTitleChars);
}

float tab_button_width(float m_width, std::string_view title) {
    // With "M" 9 wide: 10 bytes give 166; 2 bytes give 94, raised to 120; 18 bytes give 238,
    // lowered to 200. Multibyte characters count once per byte.
    return std::clamp(m_width * static_cast<float>(title.size()) + 76.0f, 120.0f, 200.0f);
}

}  // namespace moss
