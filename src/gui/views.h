// The entry points that the views, panels, dialogs and the history overlay provide to the frame
// update. Each draws from the App's state and hands its requests back through a slot or the tab.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/actions.h"
#include "gui/dialog_types.h"
#include "history/history_index.h"
#include "i18n/translations.h"

namespace moss {

struct App;
struct Frame;
struct Rect;

// The active tab's current folder as a treemap, a sunburst with its legend, or the list view,
// over the whole area. Each calls show_node_context_menu itself before its own click handling.
void treemap_view(App& app, Rect area, Frame& frame);
void sunburst_view(App& app, Rect area, Frame& frame);
void show_list_view(App& app, Rect area, Frame& frame);

// The context menu of the active tab's `menu_target`; true when it is shown this frame (the view
// then handles no click and shows no tooltip).
bool show_node_context_menu(App& app, Rect area, Frame& frame);

// The header row of the active tab, inside the 44-px child area the central panel gives it. Sets
// the slot to this frame's request or to none.
void show_header(App& app, Frame& frame, std::optional<HeaderAction>& slot);

// The status bar of the active tab, inside the 32-px bottom panel.
void show_status_bar(App& app, Frame& frame);

// The welcome page of an empty tab. `entries` are the history's, newest first (empty without
// history). May change the App's drive-mode fields; writes at most one request into the slot.
void welcome_page(App& app, Frame& frame, std::optional<WelcomeAction>& slot,
                  const std::vector<HistoryEntry>& entries);

// The rename dialog for this frame on the working name, which it edits in place. An Escape press
// in this frame cancels it without drawing.
DialogResult rename_dialog(const Translations& texts, Frame& frame, std::string& name,
                           RenameField field);

// A confirmation for this frame, drawn above everything else with a darkening backdrop.
DialogResult confirm_modal(const Translations& texts, Frame& frame, std::string_view title,
                           std::string_view message, std::string_view confirm_label,
                           ConfirmStyle style);

// While `history_open`: the history strip over the right edge, closed by a click outside it;
// carries out its panel action.
void show_history_overlay(App& app, Frame& frame);

// The delete and clear confirmations of the history, while one is pending.
void show_history_confirmations(App& app, Frame& frame);

}  // namespace moss
