// The welcome page's pieces: the drop zone with its dashed border, the drive-mode cards and the
// "Select Folder" button, and the recent scans with the "Show All" link. `welcome_page` (views.h)
// puts them together; each writes its request into the frame's welcome slot.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "gui/actions.h"
#include "gui/color.h"
#include "history/history_index.h"

namespace moss {

struct App;
struct Frame;

// Layout helpers: an exact vertical space, and the cursor moved right by an exact space.
void add_vertical_space(float height);
void add_horizontal_space(float width);

// The 576 × 292 zone `left_offset` px from the row's start (the page's centring space, added
// here only). Reacts to hovering only; files dragged over the window make its border move.
void welcome_drop_zone(App& app, Frame& frame, float left_offset,
                       std::optional<WelcomeAction>& slot);
// The content inside the zone's 16-px margin, in a child area of its own.
void welcome_drop_zone_inner(App& app, Frame& frame, ImVec2 min, ImVec2 max,
                             std::optional<WelcomeAction>& slot);
// The folder icon, the cards, the hint and the button.
void welcome_drop_zone_content(App& app, Frame& frame, std::optional<WelcomeAction>& slot);
// The SSD and HDD cards; a click sets the mode or asks for confirmation.
void welcome_drive_cards(App& app, Frame& frame, std::optional<WelcomeAction>& slot);
// One card; true when clicked while not selected.
bool drive_mode_card(App& app, Frame& frame, std::string_view label, bool selected, ImGuiID id,
                     std::string_view description, std::string_view advice);

// A dashed straight segment; each call starts its own pattern at `from`.
void paint_dashed_line(ImDrawList* painter, ImVec2 from, ImVec2 to, float dash, float gap,
                       float offset, float width, Color32 color);

// The recent-scans section, given the height left below the drop zone.
void welcome_recent_scans(App& app, Frame& frame, float height,
                          const std::vector<HistoryEntry>& entries,
                          std::optional<WelcomeAction>& slot);
void welcome_history_header(App& app, Frame& frame, std::optional<WelcomeAction>& slot);
void welcome_history_header_row(App& app, Frame& frame, std::optional<WelcomeAction>& slot);
void welcome_history_header_contents(App& app, Frame& frame, ImVec2 row_min, ImVec2 row_max,
                                     std::optional<WelcomeAction>& slot);
void welcome_show_all_link(App& app, Frame& frame, std::optional<WelcomeAction>& slot);
void welcome_recent_list(App& app, Frame& frame, float list_height, bool overflow,
                         const std::vector<HistoryEntry>& entries,
                         std::optional<WelcomeAction>& slot);
void welcome_recent_column(App& app, Frame& frame, const std::vector<HistoryEntry>& entries,
                           std::optional<WelcomeAction>& slot);
void welcome_recent_rows(App& app, Frame& frame, const std::vector<HistoryEntry>& entries,
                         std::optional<WelcomeAction>& slot);

}  // namespace moss
