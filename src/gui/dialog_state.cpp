/*
 * Works out, from App state alone, which overlays cover the window this frame.
 */
#include "gui/dialog_state.h"

#include "gui/central_panel.h"

namespace moss {

bool drive_question_shown(const App& app) {
    // A waiting drive mode only counts while the active tab shows the welcome page.
    return app.pending_drive_mode.has_value() && shows_welcome_page(app.active());
}

bool dialog_shown(const App& app) {
    return app.active().rename.has_value() || app.pending_delete.has_value() || app.clear_pending ||
           drive_question_shown(app);
}

bool panels_covered(const App& app) {
    return dialog_shown(app) || app.history_open;
}

}  // namespace moss
