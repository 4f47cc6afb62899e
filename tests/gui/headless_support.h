// Headless frames for drawing tests: a toolkit context with built fonts and no window, an App
// whose textures are fakes, and a pointer that can be moved, pressed and released between frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gui/mod.h"

namespace moss::testing {

class HeadlessFrames : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // One frame with `draw` run inside a borderless window over the whole display.
    Frame frame(const std::function<void(Frame&)>& draw);

    void pointer_at(float x, float y);
    // A press in one frame and the release in the next, at the pointer's place.
    void click(const std::function<void(Frame&)>& draw);

    std::unique_ptr<App> app_;
    FontSet fonts_;
    Instant now_{};
    WallTime wall_now_{};
};

// A loader that makes a texture record without any upload.
TextureLoader fake_texture_loader();

}  // namespace moss::testing
