#include <imgui.h>

#include <chrono>
#include <thread>

#include "config/config.h"
#include "gui/fonts.h"
#include "gui/logo.h"
#include "gui/mod.h"
#include "gui/window_geometry.h"
#include "main/run_gui.h"
#include "platform/gui/folder_dialog.h"
#include "platform/gui/font_lookup.h"
#include "platform/gui/gl_texture.h"
#include "platform/gui/glfw_shell.h"
#include "platform/gui/svg_raster.h"
#include "platform/wall_clock.h"

namespace moss {

namespace {

constexpr std::uint32_t kWindowIconSide = 64;
// Frames drawn without waiting after start-up and after each wake-up by input, so that the
// toolkit's layout settles (windows measure themselves in their first frame, hover follows a
// move one frame late).
constexpr int kSettleFrames = 2;
// At most 60 frames a second.
constexpr auto kMinFrameInterval = std::chrono::microseconds(16667);

WindowDescription describe_window(const WindowState& stored) {
    const WindowState state = usable_window_state(stored);
    WindowDescription window;
    window.title = "Mossgrange";
    window.x = state.x;
    window.y = state.y;
    window.width = state.width;
    window.height = state.height;
    window.fullscreen = state.fullscreen;
    window.maximized = state.maximized && !state.fullscreen;
    if (auto icon = svg_to_square_icon(LOGO_SVG, kWindowIconSide)) {
        // The window system wants straight alpha.
        unpremultiply_alpha(*icon);
        window.icon = std::move(*icon);
    }
    return window;
}

struct FontFiles {
    std::optional<std::string> regular = find_sans_font(false);
    std::optional<std::string> bold = find_sans_font(true);
};

FontSet bake_fonts(const FontFiles& files, float pixels_per_point) {
    ImGuiIO& io = ImGui::GetIO();
    FontSet fonts = build_fonts(*io.Fonts, pixels_per_point, files.regular, files.bold);
    io.FontDefault = fonts.default_font;
    return fonts;
}

}  // namespace

std::optional<std::string> run_gui(std::optional<std::string> initial_path) {
    const Config settings = Config::load();
    auto shell_result = GlfwShell::open(describe_window(settings.window_state));
    if (!shell_result) {
        return shell_result.error();
    }
    std::unique_ptr<GlfwShell> shell = std::move(*shell_result);

    const FontFiles font_files;
    FontSet fonts = bake_fonts(font_files, shell->pixels_per_point());

    CreationContext context{ImGui::GetStyle(), gl_texture_loader(), shell->waker(), pick_folder};
    std::unique_ptr<App> app = create_app(context, std::move(initial_path));

    RepaintRequest next;
    int settle = kSettleFrames;
    Instant last_frame = Clock::now() - kMinFrameInterval;
    while (!shell->close_requested()) {
        if (settle > 0) {
            // Input read while settling settles too: a change it makes after its part of the
            // frame was drawn would otherwise show only at the next input.
            settle =
                shell->wait(RepaintRequest{true, std::nullopt}) ? kSettleFrames - 1 : settle - 1;
        } else if (shell->wait(next)) {
            settle = kSettleFrames - 1;
        }
        if (shell->close_requested()) {
            break;
        }
        const float pixels_per_point = shell->pixels_per_point();
        if (pixels_per_point != fonts.pixels_per_point) {
            fonts = bake_fonts(font_files, pixels_per_point);
            shell->reload_font_texture();
        }
        // Where the swap does not wait for the display, frames would otherwise come as fast as
        // they can be drawn.
        std::this_thread::sleep_until(last_frame + kMinFrameInterval);
        last_frame = Clock::now();
        ShellInput input = shell->take_input();
        Frame frame;
        frame.now = last_frame;
        frame.wall_now = wall_clock_now();
        frame.key_presses = std::move(input.key_presses);
        frame.dropped_paths = std::move(input.dropped_paths);
        frame.files_hovering = input.files_hovering;
        frame.pixels_per_point = pixels_per_point;
        frame.geometry = shell->geometry();
        frame.fonts = &fonts;
        shell->begin_frame();
        app->update(frame);
        shell->end_frame(frame.cursor);
        next = frame.repaint;
    }
    app->on_exit();
    // Textures belong to the context, so the application goes before the shell.
    app.reset();
    shell.reset();
    return std::nullopt;
}

}  // namespace moss
