// The list view's drawing parts. `show_list_view` itself is declared in views.h.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "gui/color.h"
#include "gui/frame.h"
#include "gui/icons.h"
#include "gui/list_view/list_model.h"
#include "gui/palette.h"
#include "i18n/translations.h"
#include "tree/tree.h"

namespace moss {

struct App;

// What every row of a frame shares.
struct ListRowsInput {
    std::span<const ListItem> items;  // the whole list
    float list_width = 0.0f;
    double total = 1.0;
    float fade = 0.0f;  // hover effects, 0..1
    bool menu_open = false;
    const Tree* tree = nullptr;
    const Translations* texts = nullptr;
    Palette palette;
    IconCache* icons = nullptr;
};

// Draws the cards of rows [first, end) from the current cursor down; one result per row.
std::vector<ListRowResult> show_list_rows(Frame& frame, RowRange range, const ListRowsInput& input);

// The hover tooltip of one row: its kind, its name, and the node's sizes and counts.
void list_row_tooltip(Frame& frame, IconCache& icons, const Translations& texts, bool is_dir,
                      Color32 dim, std::string_view name, NodeIndex node, const Tree& tree);

// "Нет папок" or "Нет файлов", centred in the rest of the current area.
void list_empty_label(Frame& frame, const App& app);

}  // namespace moss
