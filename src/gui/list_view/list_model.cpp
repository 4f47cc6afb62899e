/*
 * Holds helpers the list view calls that do no drawing. rebuild_list_items refills the tab's
 * cached rows only when the dirty flag is set. The other functions turn values, widths, scroll
 * positions and times into shares, texts, character limits, row ranges and fade amounts.
 */
#include "gui/list_view/list_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/palette.h"

namespace moss {

void rebuild_list_items(TabState& tab) {
    if (!tab.dirty) {
        return;
    }
    tab.list_items =
        tab.tree.largest_items_of_kind(tab.root_path, tab.current_node, tab.current_node,
                                       tab.list_kind, tab.size_mode, kMaxListRows);
    tab.dirty = false;
}

Color32 list_row_color(const ListItem& item, std::size_t index) {
    if (item.is_dir) {
        return LIST_FOLDER_COLORS[index % LIST_FOLDER_COLORS.size()];
    }
    return color_category_color(file_color_category(item.name, false));
}

double list_share_total(const TabState& tab) {
    if (!tab.tree.contains(tab.current_node)) {
        return 1.0;
    }
    const NodeRef node = tab.tree.node(tab.current_node);
    const double total = share_total(node_value(node, tab.size_mode),
                                     children_value_sum(tab.tree, node.children(), tab.size_mode));
    // At least 1, so list_share never divides by zero or by a total below one byte.
    return std::max(total, 1.0);
}

float list_share(std::uint64_t value, double total) {
    return static_cast<float>(value) / static_cast<float>(total);
}

float share_bar_width(float share) {
    // A share of 0.5 gives 150; a share of 0.001 gives 0.3, which is raised to 4 so that small
    // rows still show a bar.
    return std::clamp(kMaxShareBarWidth * share, 4.0f, kMaxShareBarWidth);
}

std::string share_percent_text(float share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(share) * 100.0);
    return text;
}

std::size_t list_name_chars(float name_width) {
    // A name column 300 wide allows floor(300 / 7.5) = 40 characters; narrow columns never go
    // below 15.
    return std::max<std::size_t>(15, static_cast<std::size_t>(std::floor(name_width / 7.5f)));
}

std::size_t list_path_chars(float name_width) {
    return std::max<std::size_t>(20, static_cast<std::size_t>(std::floor(name_width / 5.5f)));
}

RowRange visible_row_range(float top, float bottom, float pitch, std::size_t count) {
    if (count == 0 || pitch <= 0.0f) {
        return {};
    }
    const float first_row = std::floor(std::max(top, 0.0f) / pitch);
    // The + 1 lays out one extra row past the bottom edge.
    const float end_row = std::ceil(std::max(bottom, 0.0f) / pitch) + 1.0f;
    std::size_t first = static_cast<std::size_t>(first_row);
    std::size_t end = static_cast<std::size_t>(end_row);
    // Past the end the range slides back and keeps its length: top 950, bottom 1100, pitch 100 and
    // count 10 give first 9 and end 12, so 3 rows, which become rows 7 to 10.
    if (end > count) {
        const std::size_t rows = end - std::min(first, end);
        end = count;
        first = count > rows ? count - rows : 0;
    }
    first = std::min(first, end);
    return {first, end};
}

float list_content_height(std::size_t count, float pitch, float spacing) {
    return std::max(0.0f, static_cast<float>(count) * pitch - spacing);
}

float list_hover_fade(Instant last_scroll, Instant now) {
    const float t =
        now > last_scroll ? std::chrono::duration<float>(now - last_scroll).count() : 0.0f;
    // At t = 0.3 s the fade is (0.3 − 0.15) / 0.3 = 0.5.
    if (t < 0.15f) {
        return 0.0f;
    }
    return std::min((t - 0.15f) / 0.3f, 1.0f);
}

}  // namespace moss
