// The system clipboard, through the window library.
#pragma once

#include <string_view>

namespace moss {

// Puts the UTF-8 text on the clipboard as plain text. Does nothing without an open window
// library; failures are the library's to report and are dropped.
void copy_text_to_clipboard(std::string_view text);

}  // namespace moss
