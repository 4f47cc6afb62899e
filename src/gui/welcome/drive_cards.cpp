/*
 * Draws the welcome page's two drive-type cards, SSD then HDD, on one row, and turns a click on
 * either into a ModeSelected request in the welcome slot. Each card is a radio option whose
 * selected look follows the App's current drive_mode, with a two-line tooltip of description and
 * advice. apply_card_click passes the card and the App's drive-mode fields to click_drive_card,
 * and writes the slot only when that returns a type.
 */
#include "gui/mod.h"
#include "gui/welcome/welcome_layout.h"
#include "gui/welcome/welcome_parts.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/radio_option.h"
#include "gui/widgets/value_pill.h"

namespace moss {

namespace {

// (576 − 130) / 2 − 16: centres the two cards, about 130 px together, in the inner area.
constexpr float kCardsLead = 207.0f;
// This is the horizontal space between the SSD and HDD cards on their shared row.
constexpr float kCardGap = 24.0f;

void apply_card_click(App& app, DriveType card, std::optional<WelcomeAction>& slot) {
    const std::optional<DriveType> selected =
        click_drive_card(card, DriveModeFields{app.drive_mode, app.drive_mode_manual,
                                               app.detected_drive, app.pending_drive_mode});
    // When click_drive_card returns no type, the slot keeps whatever it already held.
    if (selected) {
        slot = WelcomeAction{WelcomeAction::ModeSelected{*selected}};
    }
}

}  // namespace

bool drive_mode_card(App& app, Frame& frame, std::string_view label, bool selected, ImGuiID id,
                     std::string_view description, std::string_view advice) {
    const Palette palette = current_palette(app.installed_palette);
    const bool clicked = radio_option(frame, app.icon_textures, kDriveCardLook, label, selected, id,
                                      palette.text_secondary);
    two_line_item_tooltip(frame, description, advice);
    return clicked;
}

void welcome_drive_cards(App& app, Frame& frame, std::optional<WelcomeAction>& slot) {
    const Translations& texts = current_translations(app.language);
    // The lead is snapped before it is added, and the cards follow it on the same line.
    add_horizontal_space(snapped_space(kCardsLead));
    if (drive_mode_card(app, frame, "SSD", app.drive_mode == DriveType::SSD,
                        ImGui::GetID("##drive_card_ssd"), texts.text(Slot::ssd_description),
                        texts.text(Slot::ssd_advice))) {
        apply_card_click(app, DriveType::SSD, slot);
    }
    ImGui::SameLine(0.0f, kCardGap);
    // Read after the SSD card's click has been applied.
    if (drive_mode_card(app, frame, "HDD", app.drive_mode == DriveType::HDD,
                        ImGui::GetID("##drive_card_hdd"), texts.text(Slot::hdd_description),
                        texts.text(Slot::hdd_advice))) {
        // Both cards write the same slot, so if both report a click in one frame, the HDD request
        // replaces the SSD one.
        apply_card_click(app, DriveType::HDD, slot);
    }
}

}  // namespace moss
