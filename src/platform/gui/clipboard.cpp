#include "platform/gui/clipboard.h"

#include <GLFW/glfw3.h>

#include <string>

namespace moss {

void copy_text_to_clipboard(std::string_view text) {
    const std::string owned(text);
    // The window argument is ignored by GLFW 3.3; the clipboard belongs to the application.
    glfwSetClipboardString(nullptr, owned.c_str());
}

}  // namespace moss
