/*
 * Carries out one tab bar request by dispatching on the variant's alternative. Selecting, closing
 * and adding tabs go to the tab list helpers. Theme and language changes update the App, save the
 * config (failures ignored) and announce the change in a toast. A theme change also reapplies the
 * palette to the toolkit style and drops the tinted icon cache.
 */
#include "gui/tab_bar_actions.h"

#include <string>
#include <type_traits>

#include <imgui.h>

#include "i18n/translations.h"

namespace moss {
namespace {

void set_theme(App& app, Theme theme) {
    app.theme = theme;
    // Darkness is recomputed from the theme and the system setting; the palette is rebuilt only if
    // it flips, but it is reapplied to the style every time.
    const bool dark = theme_is_dark(theme, app.system_dark);
    if (dark != app.dark) {
        app.dark = dark;
        app.palette = Palette::for_theme(dark);
    }
    apply_palette(app.palette, app.dark, ImGui::GetStyle(), app.installed_palette);
    // Icons are tinted for the old palette; they are made again on their next use.
    app.icon_textures.clear();
    app.config.theme = theme;
    (void)app.config.save();
    const Translations& texts = current_translations(app.language);
    std::string message(texts.text(Slot::theme_changed));
    const std::string name(texts.text(theme_name_slot(theme)));
    // Every placeholder in the message gets the theme's name, one per pass; a message without one
    // is left unchanged.
    while (message.find("{}") != std::string::npos) {
        message = fill_placeholder(message, name);
    }
    app.toasts.push_string(std::move(message), ToastKind::Info);
}

void set_interface_language(App& app, Language language) {
    set_language(app.language, language_to_byte(language));
    app.config.language = language;
    (void)app.config.save();
    const Translations& texts = current_translations(app.language);
    // The toast reads as the language label, a colon, then the language's display name.
    std::string message(texts.text(Slot::language_label));
    message += ": ";
    message += language_display_name(language);
    app.toasts.push_string(std::move(message), ToastKind::Info);
}

}  // namespace

// System breaks out to the return after the switch, so it and any value not listed map to
// theme_system.
Slot theme_name_slot(Theme theme) {
    switch (theme) {
        case Theme::Light:
            return Slot::theme_light;
        case Theme::Dark:
            return Slot::theme_dark;
        case Theme::System:
            break;
    }
    return Slot::theme_system;
}

void apply_tab_bar_action(App& app, const TabBarAction& action, Instant now) {
    // Any alternative not matched by an earlier branch is treated as the language request, so a
    // new alternative needs its own branch.
    std::visit(
        [&](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, TabBarAction::SelectTab>) {
                select_tab(app.tabs, app.active_tab, request.index);
            } else if constexpr (std::is_same_v<Request, TabBarAction::CloseTab>) {
                close_tab(app.tabs, app.active_tab, request.index, now);
            } else if constexpr (std::is_same_v<Request, TabBarAction::NewTab>) {
                (void)add_tab(app.tabs, app.active_tab, now);
            } else if constexpr (std::is_same_v<Request, TabBarAction::SetTheme>) {
                set_theme(app, request.theme);
            } else {
                set_interface_language(app, request.language);
            }
        },
        action.value);
}

}  // namespace moss
