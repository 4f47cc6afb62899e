// Stand-in, replaced by the list view branch: Escape drops a pending deletion or clearing.
#include "gui/mod.h"
#include "gui/views.h"

namespace moss {

void show_history_confirmations(App& app, Frame& frame) {
    if (frame.pressed(Key::Escape)) {
        app.pending_delete.reset();
        app.clear_pending = false;
    }
}

}  // namespace moss
