// Stand-in, replaced by the list view branch: undecided until Escape cancels it.
#include "gui/frame.h"
#include "gui/views.h"

namespace moss {

DialogResult rename_dialog(const Translations& texts, Frame& frame, std::string& name) {
    (void)texts;
    (void)name;
    return frame.pressed(Key::Escape) ? DialogResult::Cancelled : DialogResult::Undecided;
}

}  // namespace moss
