#include "gui/mod.h"

#include <cassert>

#include "gui/layers.h"
#include "gui/toast_view.h"

namespace moss {

bool theme_is_dark(Theme theme, bool system_dark) {
    switch (theme) {
        case Theme::Light:
            return false;
        case Theme::Dark:
            return true;
        case Theme::System:
            break;
    }
    return system_dark;
}

void copy_window_geometry(const WindowGeometry& geometry, WindowState& state) {
    if (geometry.outer_position) {
        state.x = geometry.outer_position->x;
        state.y = geometry.outer_position->y;
    }
    if (geometry.inner_size) {
        state.width = geometry.inner_size->x;
        state.height = geometry.inner_size->y;
    }
    state.fullscreen = geometry.fullscreen;
    state.maximized = geometry.maximized;
}

std::unique_ptr<App> create_app(CreationContext& context,
                                std::optional<std::filesystem::path> start_folder) {
    auto app = std::make_unique<App>(context.texture_loader);
    app->config = Config::load();
    app->theme = app->config.theme;
    app->system_dark = true;
    app->dark = theme_is_dark(app->theme, app->system_dark);
    app->palette = Palette::for_theme(app->dark);
    apply_palette(app->palette, app->dark, context.style, app->installed_palette);
    app->tabs.emplace_back(Clock::now());
    (void)start_folder;
    app->drop_zone_clock = Clock::now();
    app->list_scroll_time = Clock::now();
    app->wake_ui = context.wake_ui;
    app->folder_dialog = context.folder_dialog;
    return app;
}

void App::update(Frame& frame) {
    if (theme_dirty) {
        apply_palette(palette, dark, ImGui::GetStyle(), installed_palette);
        theme_dirty = false;
    }

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(current_palette(installed_palette).bg));
    ImGui::Begin("##central", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoNav);
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);

    const ImVec2 min = viewport->WorkPos;
    const ImVec2 max(min.x + viewport->WorkSize.x, min.y + viewport->WorkSize.y);
    if (draw_toasts(toasts, frame, min, max, icon_textures)) {
        frame.repaint.request_now();
    }

    apply_layers(frame);
    copy_window_geometry(frame.geometry, config.window_state);
}

void App::open_folder_dialog() {}

void App::on_exit() {
    (void)config.save();
}

}  // namespace moss
