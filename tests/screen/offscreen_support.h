// An offscreen framebuffer behind a hidden GLFW window with the toolkit's OpenGL renderer, for
// tests that draw through the real path and read the pixels back, on a virtual display of their
// own.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GL/glext.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <vector>

#include "gui/fonts.h"
#include "gui/name_glyphs.h"
#include "platform/gui/font_lookup.h"
#include "platform/gui/keep_libraries.h"
#include "screen/virtual_display_support.h"

namespace moss {

// Size of the hidden window, the texture behind the framebuffer and every readback; `rgb` indexes
// `pixels_` by these, so all three must agree.
inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// Each test draws one ImGui frame after `SetUp` and then calls `render`, which fills `pixels_`;
// `rgb` and `region_has` read only what the last `render` stored.
class OffscreenDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        auto screen = screen::VirtualDisplay::start();
        ASSERT_TRUE(screen.has_value()) << screen.error();
        screen_ = std::move(*screen);
        ASSERT_TRUE(glfwInit());
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        window_ = glfwCreateWindow(kWidth, kHeight, "offscreen", nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        glfwMakeContextCurrent(window_);
        keep_loaded_libraries_for_leak_reports();
        // These framebuffer entry points are fetched through GLFW only after
        // `glfwMakeContextCurrent`, because `glfwGetProcAddress` needs a current context.
        load(gen_framebuffers_, "glGenFramebuffers");
        load(bind_framebuffer_, "glBindFramebuffer");
        load(framebuffer_texture_, "glFramebufferTexture2D");
        load(delete_framebuffers_, "glDeleteFramebuffers");
        ASSERT_TRUE(gen_framebuffers_ && bind_framebuffer_ && framebuffer_texture_ &&
                    delete_framebuffers_);

        glGenTextures(1, &target_);
        glBindTexture(GL_TEXTURE_2D, target_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The framebuffer is left bound and never unbound, so ImGui's drawing and `glReadPixels`
        // both use `target_` rather than the window's own buffer.
        gen_framebuffers_(1, &framebuffer_);
        bind_framebuffer_(GL_FRAMEBUFFER, framebuffer_);
        framebuffer_texture_(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);

        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // No ini file is read or written, so window positions saved by one run never reach
        // another.
        io.IniFilename = nullptr;
        fonts_ = build_fonts(*io.Fonts, 1.0f, read_interface_face(FontLookup().sans_font(false)),
                             read_interface_face(FontLookup().sans_font(true)));
        io.FontDefault = fonts_.default_font;
        ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330 core"));
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.DeltaTime = 1.0f / 60.0f;
        // Set only after every step above has passed; a failed ASSERT returns from `SetUp` early,
        // and `TearDown` then skips the ImGui and GL cleanup but still destroys any window and
        // terminates GLFW.
        ready_ = true;
    }

    void TearDown() override {
        if (ready_) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui::DestroyContext();
            delete_framebuffers_(1, &framebuffer_);
            glDeleteTextures(1, &target_);
        }
        if (window_ != nullptr) {
            glfwDestroyWindow(window_);
        }
        glfwTerminate();
    }

    template <class F>
    static void load(F& function, const char* name) {
        function = reinterpret_cast<F>(glfwGetProcAddress(name));
    }

    // Renders the frame's draw data and reads the framebuffer back, top row first, RGBA.
    void render() {
        ImGui::Render();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Waits until all drawing has finished before the pixels are read.
        glFinish();
        // Cleared and resized on each call, at 4 bytes a pixel: 800 × 600 × 4 = 1,920,000 bytes.
        pixels_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }

    unsigned rgb(int x, int y) const {
        // `glReadPixels` stores the bottom row first, so `y` is flipped. Screen point (0, 0) is at
        // index (599 × 800 + 0) × 4 = 1,916,800.
        const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        // Packs the point as 0xRRGGBB and drops alpha, so results compare directly with colour
        // constants such as 0x06B6D4.
        return (unsigned{pixels_[i]} << 16) | (unsigned{pixels_[i + 1]} << 8) | pixels_[i + 2];
    }

    // True when some pixel of the region is within a small distance of the colour (thin
    // anti-aliased strokes rarely reach it exactly).
    bool region_has(int x0, int y0, int x1, int y1, unsigned color) const {
        // Compares one 8-bit channel picked by `shift`. Any difference from −23 to 23 counts as
        // close: 0x10 against 0x06 differs by 10 and passes.
        auto close = [](unsigned a, unsigned b, int shift) {
            const int d =
                static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            return d > -24 && d < 24;
        };
        // The region is half-open, `[x0, x1) × [y0, y1)`. If `x0 >= x1` or `y0 >= y1`, no pixel is
        // checked and the result is false.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned seen = rgb(x, y);
                if (close(seen, color, 16) && close(seen, color, 8) && close(seen, color, 0)) {
                    return true;
                }
            }
        }
        return false;
    }

    // Started first in `SetUp` and held for the fixture's whole life.
    std::unique_ptr<screen::VirtualDisplay> screen_;
    GLFWwindow* window_ = nullptr;
    bool ready_ = false;
    FontSet fonts_;
    GLuint target_ = 0;
    GLuint framebuffer_ = 0;
    std::vector<std::uint8_t> pixels_;
    PFNGLGENFRAMEBUFFERSPROC gen_framebuffers_ = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind_framebuffer_ = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebuffer_texture_ = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC delete_framebuffers_ = nullptr;
};

}  // namespace moss
