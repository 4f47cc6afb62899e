// What fills the history overlay's rows: the title with its close button, the search box and the
// list of saved scans grouped by date. The overlay host lays out the rows and carries out the
// panel's request after drawing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "gui/actions.h"
#include "gui/color.h"
#include "gui/history_panel/history_notice.h"
#include "gui/history_texts.h"
#include "gui/icons.h"
#include "gui/palette.h"

namespace moss {

struct App;
struct Frame;

// The title row's content, run inside a horizontal row: "Scan History" and the close button at
// the row's right end.
void history_panel_title(App& app, Frame& frame, std::optional<HistoryPanelAction>& slot);

// The 32 × 32 close button, 12 px from the right edge of the current row; writes Close.
void history_close_button(App& app, Frame& frame, std::optional<HistoryPanelAction>& slot);

struct SearchBoxColors {
    Color32 bg;
    Color32 text;
    Color32 text_muted;
    Color32 border;
    Color32 accent;
};

// The search row's content: a `size` box holding the text field that edits `query` in place, and
// its clear icon while the text is not empty.
void history_search_box(Frame& frame, IconCache& icons, const Translations& texts, ImVec2 size,
                        const SearchBoxColors& colors, std::string& query);

// The scroll area's content: the notice first when there is one, then the already filtered
// entries in history order, with a date header before each change of group; a card click writes
// Load, its delete button RequestDelete.
void history_panel_list(App& app, Frame& frame, const std::vector<const HistoryEntry*>& entries,
                        const std::optional<HistoryNotice>& notice,
                        std::optional<HistoryPanelAction>& slot);

// A card's rounded fill and its 1-px border in `border`; the message area wears the same.
void paint_history_card_frame(ImDrawList* painter, ImVec2 min, ImVec2 max, const Palette& palette,
                              Color32 border);

// The message area, as wide as a card and as high as its wrapped lines: the heading in the danger
// colour, the text, then the note.
void history_notice_box(const App& app, const Frame& frame, const HistoryNotice& notice,
                        float width);

// The group's label, lined up with the cards.
void history_group_header(const App& app, const Frame& frame, HistoryGroup group);

// "History is empty", for an empty history and for a search that matches nothing; a history that
// cannot be read has its notice instead.
void history_empty_label(const App& app, const Frame& frame);

}  // namespace moss
