// Stand-in, replaced by the list view branch: undecided until Escape cancels it.
#include "gui/frame.h"
#include "gui/views.h"

namespace moss {

DialogResult confirm_modal(const Translations& texts, Frame& frame, std::string_view title,
                           std::string_view message, std::string_view confirm_label,
                           ConfirmStyle style) {
    (void)texts;
    (void)title;
    (void)message;
    (void)confirm_label;
    (void)style;
    return frame.pressed(Key::Escape) ? DialogResult::Cancelled : DialogResult::Undecided;
}

}  // namespace moss
