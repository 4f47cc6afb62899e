// Headless frames of the toolkit for panel tests: a context with a built font atlas, no window,
// a texture loader that hands out distinct fake ids, and a pointer to drive.
#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gui/fonts.h"
#include "gui/frame.h"
#include "gui/icons.h"

namespace moss::testing {

// True when the vertex samples a glyph of the font atlas: neither its white texel (fills) nor
// its baked line strips, which the toolkit uses for thin lines only where its set-up lets it.
bool glyph_vertex(const ImDrawVert& vertex);

// One textured quad as drawn: its texture and the alpha of its tint.
struct DrawnImage {
    ImTextureID texture;
    std::uint8_t alpha;
};

class HeadlessFrames : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    TextureLoader loader();

    // One frame at toolkit time `time` with the pointer at `mouse` (button down or not): runs
    // `draw` inside a full-display window and keeps the frame's draw data.
    Frame run_frame(double time, ImVec2 mouse, bool down, const std::function<void(Frame&)>& draw);

    // Every textured quad of the last frame's draw data.
    std::vector<DrawnImage> drawn_images() const;

    FontSet fonts_;
    std::vector<std::string> texture_names_;
    std::uintptr_t next_texture_ = 1;
    double last_time_ = 0.0;
};

}  // namespace moss::testing
