// Stand-in, replaced by the list view branch: no menu; a pending target is dropped.
#include "gui/mod.h"
#include "gui/tab_records.h"
#include "gui/views.h"

namespace moss {

bool show_node_context_menu(App& app, Rect area, Frame& frame) {
    (void)area;
    (void)frame;
    app.active().menu_target.reset();
    return false;
}

}  // namespace moss
