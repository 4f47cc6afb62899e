/*
 * Draws the active tab's list view. At the top is a strip with two toggles that switch the tab
 * between folders and files. Below it is either a centred empty label or a scrolled column of row
 * cards. show_list_view handles the node context menu first, then rebuilds the tab's items and
 * lays out only the rows in view. It reserves the rest of the height so that the scrollbar spans
 * the whole list. Row results are applied only after the child window ends: a secondary click sets
 * the menu target, and an open on a directory enters it.
 */
#include <cmath>

#include <imgui.h>

#include "gui/item_click.h"
#include "gui/list_view/list_view.h"
#include "gui/mod.h"
#include "gui/views.h"
#include "gui/widgets/painting.h"

namespace moss {
namespace {

// The strip is 36 points of toggles plus a 1-point border line at its bottom, from y+36 to y+37.
constexpr float kStripHeight = 37.0f;
constexpr Color32 kToggleActiveText = Color32::hex(0x06B6D4);
constexpr Color32 kEmptyLabelColor = Color32::hex(0x64748B);
// The toolkit reports the wheel in notches; one notch scrolls about this many points.
constexpr float kPointsPerWheelNotch = 50.0f;

// One of the two toggles; a click on the kind that is not shown switches to it.
void list_kind_toggle(Frame& frame, TabState& tab, const Palette& palette, ListKind kind,
                      ImVec2 min, bool strip_visible) {
    // Each toggle is 80 by 36. With the toggles placed at x+8 and x+92, the first ends at x+88,
    // leaving a 4-point gap before the second.
    const ImVec2 max(min.x + 80, min.y + 36);
    const bool current = tab.list_kind == kind;
    if (strip_visible) {
        ImDrawList* painter = ImGui::GetWindowDrawList();
        const Color32 fill = current
                                 ? (palette.light ? palette.surface_hover : palette.surface_raised)
                                 : palette.surface;
        painter->AddRectFilled(min, max, to_imgui(fill), 8.0f, ImDrawFlags_RoundCornersTop);
        const std::string_view label =
            kind == ListKind::Folders ? kListFoldersLabel : kListFilesLabel;
        const FontSet& fonts = frame_fonts(frame);
        const float width = text_width(fonts, 14, label);
        paint_text_left_middle(painter, fonts, 14,
                               ImVec2((min.x + max.x - width) / 2, (min.y + max.y) / 2),
                               current ? kToggleActiveText : palette.text_muted, label);
    }
    // The button is placed at min and the cursor is restored afterwards, so it overlays the
    // strip's Dummy without adding to the layout. It is hit-tested even when the strip is not
    // painted.
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(min);
    // Both buttons share the label "##list_kind", so the kind gives each its own id.
    ImGui::PushID(static_cast<int>(kind));
    ImGui::InvisibleButton("##list_kind", ImVec2(80, 36));
    ImGui::PopID();
    ImGui::SetCursorScreenPos(cursor);
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    // A click on the kind already shown changes nothing and leaves the tab clean.
    if (item_clicked() && !current) {
        tab.list_kind = kind;
        tab.dirty = true;
    }
}

void toggle_strip(Frame& frame, TabState& tab, const Palette& palette, float width) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, kStripHeight));
    const bool visible = ImGui::IsItemVisible();
    if (visible) {
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(origin.x, origin.y + 36),
                                                  ImVec2(origin.x + width, origin.y + 37),
                                                  to_imgui(palette.border));
    }
    // The toggles move the cursor, so the position after the strip's Dummy is restored at the end.
    const ImVec2 after = ImGui::GetCursorScreenPos();
    list_kind_toggle(frame, tab, palette, ListKind::Folders, ImVec2(origin.x + 8, origin.y),
                     visible);
    list_kind_toggle(frame, tab, palette, ListKind::Files, ImVec2(origin.x + 92, origin.y),
                     visible);
    ImGui::SetCursorScreenPos(after);
}

}  // namespace

void list_empty_label(Frame& frame, const App& app) {
    const std::string_view label =
        app.active().list_kind == ListKind::Folders ? kNoFoldersLabel : kNoFilesLabel;
    const FontSet& fonts = frame_fonts(frame);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::GetContentRegionAvail();
    const float width = text_width(fonts, 16, label);
    paint_text_left_middle(ImGui::GetWindowDrawList(), fonts, 16,
                           ImVec2(min.x + (size.x - width) / 2, min.y + size.y / 2),
                           kEmptyLabelColor, label);
}

void show_list_view(App& app, Rect area, Frame& frame) {
    const bool menu_open = show_node_context_menu(app, area, frame);
    // An area this small draws nothing, but the context menu has already been handled above.
    if (area.width() < 100 || area.height() < 50) {
        return;
    }
    TabState& tab = app.active();
    const Palette palette = current_palette(app.installed_palette);
    const float list_width = area.width();

    toggle_strip(frame, tab, palette, list_width);
    ImGui::Dummy(ImVec2(0, 8));

    rebuild_list_items(tab);
    if (tab.list_items.empty()) {
        ImGui::BeginChild("##list_empty", ImGui::GetContentRegionAvail(), false,
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollbar);
        list_empty_label(frame, app);
        ImGui::EndChild();
        return;
    }

    const double total = list_share_total(tab);
    // The wheel counts only when it moves more than half a point. For example, 0.01 notches gives
    // exactly 0.5 and is ignored, while 0.02 gives 1.0 and stamps the scroll time.
    if (std::fabs(ImGui::GetIO().MouseWheel) * kPointsPerWheelNotch > 0.5f) {
        app.list_scroll_time = frame.now;
    }
    const float fade = list_hover_fade(app.list_scroll_time, frame.now);
    // A repaint is requested every frame while the fade is below 1, so the hover effects keep
    // animating.
    if (fade < 1.0f) {
        frame.repaint.request_now();
    }

    // The rows are drawn from a copy: acting on a row may rebuild the list.
    const std::vector<ListItem> items = tab.list_items;
    std::vector<ListRowResult> results;
    ImGui::BeginChild("##list_rows", ImGui::GetContentRegionAvail(), false,
                      ImGuiWindowFlags_NoBackground);
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const float pitch = kListRowHeight + spacing;
    const float top = ImGui::GetScrollY();
    const RowRange range =
        visible_row_range(top, top + ImGui::GetWindowHeight(), pitch, items.size());
    // The first visible row starts at its own offset. For example, with a pitch of 50, row 10
    // starts at y 500.
    ImGui::SetCursorPosY(static_cast<float>(range.first) * pitch);
    ListRowsInput input{items,
                        list_width,
                        total,
                        fade,
                        menu_open,
                        &tab.tree,
                        &current_translations(app.language),
                        palette,
                        &app.icon_textures};
    results = show_list_rows(frame, range, input);
    // Only the laid-out rows take space; the rest of the height is reserved here.
    ImGui::SetCursorPosY(list_content_height(items.size(), pitch, spacing));
    // The zero-size Dummy registers an item at the cursor set above, so the child's content
    // reaches the full list height.
    ImGui::Dummy(ImVec2(0, 0));
    ImGui::EndChild();

    for (const ListRowResult& result : results) {
        // Each node is looked up in the tree before it is used. OTHER_ITEM_ID never becomes a menu
        // target.
        if (result.secondary_clicked && result.pointer && result.node != OTHER_ITEM_ID &&
            tab.tree.contains(result.node)) {
            tab.menu_target = MenuTarget{result.node, *result.pointer};
        }
        if (result.open && tab.tree.contains(result.node) && tab.tree.node(result.node).is_dir()) {
            tab.open_dir(result.node, frame.now);
        }
    }
}

}  // namespace moss
