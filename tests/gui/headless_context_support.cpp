#include "gui/headless_context_support.h"

#include "gui/name_glyphs.h"

namespace moss::testing {

FontSet start_headless_context(ImVec2 display, const std::optional<std::string>& regular,
                               const std::optional<std::string>& bold) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the implicit debug window would leave imgui.ini behind
    FontSet fonts =
        build_fonts(*io.Fonts, 1.0f, read_interface_face(regular), read_interface_face(bold));
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60.0f;
    // Every named key has a slot of its own, as the window's backend gives it; keyboard
    // navigation needs them. Tests press a key through `io.KeysDown[io.KeyMap[key]]`.
    for (int key = 0; key < ImGuiKey_COUNT; ++key) {
        io.KeyMap[key] = kFirstKeySlot + key;
    }
    return fonts;
}

}  // namespace moss::testing
