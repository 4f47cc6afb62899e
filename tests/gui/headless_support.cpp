/*
 * Drives headless toolkit frames for panel tests. SetUp builds a context with the system sans
 * faces and TearDown destroys it, so frames run only between the two. Each run_frame feeds time
 * and pointer, wraps the test's drawing in a full-display window and renders. drawn_images then
 * reads textured quads from that render's draw data.
 */
#include "gui/headless_support.h"

#include <memory>

#include "gui/headless_context_support.h"
#include "platform/gui/font_lookup.h"

namespace moss::testing {

void HeadlessFrames::SetUp() {
    fonts_ = start_headless_context(ImVec2(1200, 800), FontLookup().sans_font(false),
                                    FontLookup().sans_font(true));
}

void HeadlessFrames::TearDown() {
    ImGui::DestroyContext();
}

TextureLoader HeadlessFrames::loader() {
    // Each load records its name and takes the next id from next_texture_, so every texture gets a
    // distinct fake id and no pixels are uploaded.
    return [this](RgbaImage image, std::string name) -> TextureHandle {
        texture_names_.push_back(name);
        const auto id = reinterpret_cast<ImTextureID>(next_texture_++);
        return std::make_shared<const Texture>(id, image.width, image.height, std::move(name),
                                               nullptr);
    };
}

Frame HeadlessFrames::run_frame(double time, ImVec2 mouse, bool down,
                                const std::function<void(Frame&)>& draw) {
    ImGuiIO& io = ImGui::GetIO();
    // The toolkit's time advances by DeltaTime in NewFrame.
    io.DeltaTime = static_cast<float>(time > last_time_ ? time - last_time_ : 1e-4);
    last_time_ = time > last_time_ ? time : last_time_ + 1e-4;
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    Frame frame;
    frame.fonts = &fonts_;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##test", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    draw(frame);
    ImGui::End();
    ImGui::Render();
    return frame;
}

bool glyph_vertex(const ImDrawVert& vertex) {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    const ImVec2 white = atlas.TexUvWhitePixel;
    // The white texel's coordinates mark a fill, not a glyph.
    if (vertex.uv.x == white.x && vertex.uv.y == white.y) {
        return false;
    }
    // Without baked line strips, any other sample counts as a glyph.
    if (atlas.PackIdLines < 0 || atlas.PackIdLines >= atlas.CustomRects.Size) {
        return true;
    }
    const ImFontAtlasCustomRect& lines = atlas.CustomRects[atlas.PackIdLines];
    // Texture coordinates are scaled to texels to test against the line-strip rectangle, edges
    // included.
    const ImVec2 texel(vertex.uv.x * static_cast<float>(atlas.TexWidth),
                       vertex.uv.y * static_cast<float>(atlas.TexHeight));
    return !(texel.x >= lines.X && texel.x <= lines.X + lines.Width && texel.y >= lines.Y &&
             texel.y <= lines.Y + lines.Height);
}

std::vector<DrawnImage> HeadlessFrames::drawn_images() const {
    std::vector<DrawnImage> images;
    const ImDrawData* data = ImGui::GetDrawData();
    ImTextureID font_texture = ImGui::GetIO().Fonts->TexID;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Text and callbacks are skipped, leaving only image quads.
            if (cmd.TextureId == font_texture || cmd.UserCallback != nullptr) {
                continue;
            }
            // One quad is six indices; each quad's first vertex carries its tint.
            for (unsigned i = 0; i + 5 < cmd.ElemCount; i += 6) {
                const ImDrawVert& v =
                    list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i]];
                images.push_back(DrawnImage{cmd.TextureId,
                                            static_cast<std::uint8_t>(v.col >> IM_COL32_A_SHIFT)});
            }
        }
    }
    return images;
}

}  // namespace moss::testing
