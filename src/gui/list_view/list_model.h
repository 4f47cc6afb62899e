// The list view's arithmetic: which rows it holds, their colours, shares and texts, which rows
// are laid out, and how hover effects fade in after scrolling. No drawing here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/clock.h"
#include "gui/color.h"
#include "gui/state.h"

namespace moss {

inline constexpr std::array<Color32, 17> LIST_FOLDER_COLORS = {
    Color32::hex(0xEC4899), Color32::hex(0x06B6D4), Color32::hex(0xA855F7), Color32::hex(0xF97316),
    Color32::hex(0x10B981), Color32::hex(0x3B82F6), Color32::hex(0xFBBF24), Color32::hex(0xEF4444),
    Color32::hex(0x14B8A6), Color32::hex(0x6366F1), Color32::hex(0xD946EF), Color32::hex(0x22C55E),
    Color32::hex(0x0EA5E9), Color32::hex(0xF43F5E), Color32::hex(0xFACC15), Color32::hex(0x84CC16),
    Color32::hex(0xC084FC)};

inline constexpr std::size_t kMaxListRows = 1000;
inline constexpr float kListRowHeight = 86.0f;
inline constexpr float kMaxShareBarWidth = 300.0f;

inline constexpr std::string_view kListFoldersLabel = "Папки";
inline constexpr std::string_view kListFilesLabel = "Файлы";
inline constexpr std::string_view kNoFoldersLabel = "Нет папок";
inline constexpr std::string_view kNoFilesLabel = "Нет файлов";

// One drawn row's outcome in a frame.
struct ListRowResult {
    NodeIndex node = 0;
    bool secondary_clicked = false;
    bool open = false;
    std::optional<Vec2> pointer;  // where the secondary click happened
};

// Rebuilds `list_items` when `dirty` is set: the folders or files below the current folder,
// largest first (ties keep the walk's order), at most 1000. Clears `dirty`.
void rebuild_list_items(TabState& tab);

// The row's colour: folders cycle through LIST_FOLDER_COLORS by their place in the whole list,
// files take the colour of their name's category.
Color32 list_row_color(const ListItem& item, std::size_t index);

// What a row's share is measured against: the current folder's value in the tab's size mode, or
// its children's sum when larger (see share_total, as the sunburst and its legend measure), at
// least 1 (1 when the current folder is not in the tree). Measuring disk sizes against a file
// size would give shares above 100 %.
double list_share_total(const TabState& tab);

// value / total in single precision.
float list_share(std::uint64_t value, double total);

// The share bar's width: 300 · share, at least 4 and at most 300.
float share_bar_width(float share);

// share · 100 with one decimal and "%": "75.0%".
std::string share_percent_text(float share);

// Characters the name and the path are cut to for a row whose name column is `name_width` wide.
std::size_t list_name_chars(float name_width);
std::size_t list_path_chars(float name_width);

// The rows [first, end) to lay out for a scroll area whose visible part spans `top` to `bottom`
// of the content, with rows `pitch` apart; `count` rows in all.
struct RowRange {
    std::size_t first = 0;
    std::size_t end = 0;
    bool operator==(const RowRange&) const = default;
};
RowRange visible_row_range(float top, float bottom, float pitch, std::size_t count);

// Content height of `count` rows `pitch` apart with `spacing` between them: count · pitch −
// spacing.
float list_content_height(std::size_t count, float pitch, float spacing);

// Hover effects fade in after a scroll: 0 until 0.15 s after it, then up to 1 at 0.45 s.
float list_hover_fade(Instant last_scroll, Instant now);

}  // namespace moss
