#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "config/config.h"
#include "gui/fonts.h"
#include "gui/frame_clock.h"
#include "gui/interface_font_notes.h"
#include "gui/logo.h"
#include "gui/mod.h"
#include "gui/name_glyphs.h"
#include "gui/window_geometry.h"
#include "main/run_gui.h"
#include "platform/gui/folder_dialog.h"
#include "platform/gui/font_lookup.h"
#include "platform/gui/gl_texture.h"
#include "platform/gui/glfw_shell.h"
#include "platform/gui/monitors.h"
#include "platform/gui/svg_raster.h"
#include "platform/wall_clock.h"

namespace moss {

namespace {

constexpr std::uint32_t kWindowIconSide = 64;
// Frames drawn without waiting after start-up, so that the toolkit's layout settles (windows
// measure themselves in their first frame).
constexpr int kSettleFrames = 2;
// At most 60 frames a second.
constexpr auto kMinFrameInterval = std::chrono::microseconds(16667);

WindowDescription describe_window(const WindowState& stored) {
    const WindowState state = place_on_monitors(usable_window_state(stored), monitor_work_areas());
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

// The interface's faces as read once at start: every bake reads these bytes.
struct InterfaceFaces {
    std::optional<FontFace> regular;
    std::optional<FontFace> bold;
    std::optional<std::string> regular_file;
    std::optional<std::string> bold_file;
    // What standard error was told of them: once is enough, however often they are baked.
    std::vector<std::string> told;
};

FontSet bake_fonts(InterfaceFaces& faces, float pixels_per_point) {
    ImGuiIO& io = ImGui::GetIO();
    FontSet fonts = build_fonts(*io.Fonts, pixels_per_point, faces.regular, faces.bold);
    io.FontDefault = fonts.default_font;
    const InterfaceFontFiles files{faces.regular_file, faces.regular.has_value(), faces.bold_file,
                                   faces.bold.has_value()};
    for (std::string& line : interface_font_notes(files, fonts)) {
        if (std::find(faces.told.begin(), faces.told.end(), line) == faces.told.end()) {
            std::fputs(line.c_str(), stderr);
            faces.told.push_back(std::move(line));
        }
    }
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

    GlyphSources glyph_sources = system_glyph_sources(std::make_shared<const FontLookup>());
    InterfaceFaces faces{glyph_sources.regular,
                         glyph_sources.bold,
                         glyph_sources.regular_file,
                         glyph_sources.bold_file,
                         {}};
    FontSet fonts = bake_fonts(faces, shell->pixels_per_point());
    NameGlyphs name_glyphs(std::move(glyph_sources), shell->max_texture_side());
    const SendTexture send_texture = [&shell](const TextureChange& change) {
        return shell->update_font_texture(change);
    };
    // The driver would not make a larger font texture: the next frame says so.
    bool texture_refused = false;

    CreationContext context{ImGui::GetStyle(), gl_texture_loader(), shell->waker(), pick_folder};
    std::unique_ptr<App> app = create_app(context, std::move(initial_path));

    RepaintRequest next;
    int settle = kSettleFrames;
    Instant last_frame = Clock::now() - kMinFrameInterval;
    FrameClock clock;
    while (!shell->close_requested()) {
        if (settle > 0) {
            next.request_now();
            --settle;
        }
        // Input the last frame had to leave: this frame hands it out without waiting.
        const bool catching_up = shell->input_pending();
        shell->wait(next);
        if (shell->close_requested()) {
            break;
        }
        const float pixels_per_point = shell->pixels_per_point();
        if (pixels_per_point != fonts.pixels_per_point) {
            fonts = bake_fonts(faces, pixels_per_point);
            name_glyphs.restore(*ImGui::GetIO().Fonts, fonts);
            texture_refused =
                !name_glyphs.send_bake(*ImGui::GetIO().Fonts, send_texture) || texture_refused;
        }
        // Where the swap does not wait for the display, frames would otherwise come as fast as
        // they can be drawn.
        if (!catching_up) {
            std::this_thread::sleep_until(last_frame + kMinFrameInterval);
        }
        last_frame = Clock::now();
        ShellInput input = shell->take_input();
        Frame frame;
        frame.now = clock.next(last_frame, catching_up);
        frame.wall_now = wall_clock_now();
        frame.key_presses = std::move(input.key_presses);
        frame.dropped_paths = std::move(input.dropped_paths);
        frame.files_hovering = input.files_hovering;
        // What the frame's input asked for shows only once it has been drawn again: actions are
        // carried out after the drawing that produced them.
        if (input.took_events) {
            frame.repaint.request_now();
        }
        frame.pixels_per_point = pixels_per_point;
        frame.geometry = shell->geometry();
        frame.fonts = &fonts;
        frame.font_texture_refused = std::exchange(texture_refused, false);
        shell->begin_frame(clock.delta_seconds());
        app->update(frame);
        if (shell->input_pending()) {
            frame.repaint.request_now();
        }
        shell->end_frame(frame.cursor);
        next = frame.repaint;
        // Glyphs for the characters of names that came in, between frames, once each.
        if (!frame.new_name_chars.empty()) {
            const TextureChange change =
                name_glyphs.add(*ImGui::GetIO().Fonts, fonts, frame.new_name_chars);
            if (change.any()) {
                texture_refused = !name_glyphs.send(*ImGui::GetIO().Fonts, change, send_texture);
                next.request_now();
            }
        }
    }
    app->on_exit();
    // Textures belong to the context, so the application goes before the shell.
    app.reset();
    shell.reset();
    return std::nullopt;
}

}  // namespace moss
