/*
 * Turns a card click into None, Load or Delete, using the 28-px delete square placed here near the
 * card's right edge.
 */
#include "gui/history_panel/history_card.h"

namespace moss {

PanelBox history_delete_square(float card_right, float card_middle_y) {
    // Example: card_right 400 and middle 100 give x 360 to 388 and y 86 to 114, 12 px in from the
    // edge.
    return PanelBox{card_right - 40.0f, card_middle_y - 14.0f, card_right - 12.0f,
                    card_middle_y + 14.0f};
}

HistoryCardClick history_card_click(std::optional<PointerPosition> position,
                                    bool pointer_was_over_delete, PanelBox delete_square) {
    if (!position) {
        return HistoryCardClick::None;
    }
    // The flag from painting wins even when the release point no longer lies in the square.
    if (pointer_was_over_delete || delete_square.contains(position->x, position->y)) {
        return HistoryCardClick::Delete;
    }
    return HistoryCardClick::Load;
}

}  // namespace moss
