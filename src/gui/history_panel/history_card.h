// The history panel card's measures and click rule, without a window.
#pragma once

#include <optional>

namespace moss {

inline constexpr float kHistoryCardHeight = 88.0f;
inline constexpr float kHistoryCardIndent = 16.0f;

// An axis-aligned square or rectangle; points on its edges count as inside.
struct PanelBox {
    float min_x = 0.0f;
    float min_y = 0.0f;
    float max_x = 0.0f;
    float max_y = 0.0f;

    bool contains(float x, float y) const {
        return x >= min_x && x <= max_x && y >= min_y && y <= max_y;
    }
};

// The 28-px delete square near the right edge of a card, centred on its middle line.
PanelBox history_delete_square(float card_right, float card_middle_y);

enum class HistoryCardClick { None, Load, Delete };

struct PointerPosition {
    float x = 0.0f;
    float y = 0.0f;
};

// A card click from the pointer at `position` deletes when it lands on the delete square (edges
// included) or the pointer was over it while painting; a keyboard activation (no position) does
// nothing.
HistoryCardClick history_card_click(std::optional<PointerPosition> position,
                                    bool pointer_was_over_delete, PanelBox delete_square);

}  // namespace moss
