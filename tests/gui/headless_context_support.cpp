#include "gui/headless_context_support.h"

namespace moss::testing {

FontSet start_headless_context(ImVec2 display, const std::optional<std::string>& regular,
                               const std::optional<std::string>& bold) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the implicit debug window would leave imgui.ini behind
    FontSet fonts = build_fonts(*io.Fonts, 1.0f, regular, bold);
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60.0f;
    return fonts;
}

}  // namespace moss::testing
