/*
 * Builds the welcome page from top to bottom: the logo, the tagline, the drop zone and, when
 * history exists, the recent-scans section sized to the height that is left. Each element is
 * centred in the content region. `row_start` is saved so that later rows restart from the same x
 * rather than from wherever the previous element left the cursor.
 */
#include <algorithm>

#include "gui/mod.h"
#include "gui/views.h"
#include "gui/welcome/welcome_layout.h"
#include "gui/welcome/welcome_parts.h"
#include "gui/widgets/painting.h"

namespace moss {

namespace {

constexpr float kLogoSide = 72.0f;
// The tree emoji the page would show without a logo lies above U+FFFF, which the toolkit cannot
// draw: a disc in the logo's green takes its 64-px place.
constexpr float kLogoStandInSide = 64.0f;
constexpr Color32 kLogoGreen = Color32::hex(0x059669);

// Adds the centring space to the current x, clamped at 0, so an item wider than the region starts
// where the cursor already is.
void centre_next_item(float width) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                         std::max(0.0f, (ImGui::GetContentRegionAvail().x - width) / 2.0f));
}

void welcome_logo(const App& app) {
    // A missing texture or one with zero size falls back to the disc, which also keeps the scale
    // division below away from zero.
    if (app.logo_texture && app.logo_texture->width() > 0 && app.logo_texture->height() > 0) {
        const float width = static_cast<float>(app.logo_texture->width());
        const float height = static_cast<float>(app.logo_texture->height());
        // Scales the logo down to fit 72 × 72 while keeping its aspect ratio, and never scales up.
        // For example, 144 × 96 gives scale 0.5 and 72 × 48.
        const float scale = std::min(1.0f, std::min(kLogoSide / width, kLogoSide / height));
        const ImVec2 size(width * scale, height * scale);
        centre_next_item(size.x);
        ImGui::Image(app.logo_texture->id(), size);
        return;
    }
    centre_next_item(kLogoStandInSide);
    // The Dummy reserves the 64 px square, and the disc of radius 25.6 is drawn at the centre of
    // that item's rectangle.
    ImGui::Dummy(ImVec2(kLogoStandInSide, kLogoStandInSide));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddCircleFilled(
        ImVec2((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f), kLogoStandInSide * 0.4f,
        to_imgui(kLogoGreen), 48);
}

}  // namespace

void welcome_page(App& app, Frame& frame, std::optional<WelcomeAction>& slot,
                  const std::vector<HistoryEntry>& entries) {
    const Palette palette = current_palette(app.installed_palette);
    const Translations& texts = current_translations(app.language);
    const FontSet& fonts = frame_fonts(frame);
    // The x every row of the page starts from.
    const float row_start = ImGui::GetCursorPosX();

    welcome_logo(app);
    add_vertical_space(14.0f);
    const std::string_view tagline = texts.text(Slot::app_tagline);
    centre_next_item(text_width(fonts, 28.0f, tagline));
    colored_label(fonts, 28.0f, palette.text, tagline);
    add_vertical_space(24.0f);

    // The row adds no space of its own: the zone adds the centring space once.
    ImGui::SetCursorPosX(row_start);
    welcome_drop_zone(app, frame, centring_space(ImGui::GetContentRegionAvail().x, kDropZoneWidth),
                      slot);

    // With no history, the page ends after the zone.
    if (entries.empty()) {
        return;
    }
    add_vertical_space(24.0f);
    ImGui::SetCursorPosX(row_start);
    // The recent-scans section gets all the height still available, and its card count is fitted
    // to that height.
    welcome_recent_scans(app, frame, ImGui::GetContentRegionAvail().y, entries, slot);
}

}  // namespace moss
