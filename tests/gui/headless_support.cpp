#include "gui/headless_support.h"

namespace moss::testing {

TextureLoader fake_texture_loader() {
    return [](RgbaImage image, std::string name) -> TextureHandle {
        return std::make_shared<const Texture>(ImTextureID{}, image.width, image.height,
                                               std::move(name), nullptr);
    };
}

void HeadlessFrames::SetUp() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    fonts_ = build_fonts(*io.Fonts, 1.0f, std::nullopt, std::nullopt);
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.DisplaySize = ImVec2(1200, 800);
    io.DeltaTime = 1.0f / 60.0f;
    app_ = std::make_unique<App>(fake_texture_loader());
}

void HeadlessFrames::TearDown() {
    app_.reset();
    ImGui::DestroyContext();
}

Frame HeadlessFrames::frame(const std::function<void(Frame&)>& draw) {
    Frame frame;
    frame.now = now_;
    frame.wall_now = wall_now_;
    frame.fonts = &fonts_;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin(
        "##test_page", nullptr,
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    draw(frame);
    ImGui::End();
    ImGui::EndFrame();
    return frame;
}

void HeadlessFrames::pointer_at(float x, float y) {
    ImGui::GetIO().MousePos = ImVec2(x, y);
}

void HeadlessFrames::click(const std::function<void(Frame&)>& draw) {
    ImGui::GetIO().MouseDown[0] = true;
    frame(draw);
    ImGui::GetIO().MouseDown[0] = false;
    frame(draw);
}

}  // namespace moss::testing
