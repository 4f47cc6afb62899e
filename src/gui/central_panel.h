// Everything below the tab strip: for a tab with data or a running scan, the header, the status
// bar and the tab's view; for an empty tab, the welcome page with its requests.
#pragma once

#include <optional>

#include "gui/mod.h"

namespace moss {

// The active tab has data: its tree's root index is a node with a name.
bool tab_has_data(const TabState& tab);

// A tab with neither data nor a running scan shows the welcome page.
bool shows_welcome_page(const TabState& tab);

// Draws into the current window. The header's request goes into `header_slot` for the frame
// update to carry out afterwards.
void show_central_panel(App& app, Frame& frame, std::optional<HeaderAction>& header_slot);

// The active tab's view over the area: treemap, sunburst or list.
void show_tab_view(App& app, Rect area, Frame& frame);

// Renders the logo into `logo_texture` while it has none; a failure tries again next time.
void ensure_logo_texture(App& app);

// The welcome page's request, carried out.
void apply_welcome_action(App& app, const WelcomeAction& action, const Frame& frame);

// While a drive mode waits for confirmation: the question for this frame, and its answer.
void show_drive_type_confirmation(App& app, Frame& frame, std::optional<WelcomeAction>& slot);

}  // namespace moss
