/*
 * Draws the history search box. It reserves a rectangle in the parent window and paints it with
 * fill, outline and search icon. A borderless child, inset 32 px on each side, holds the text
 * field that edits the query. The fill and outline use the accent colour, a 2-px stroke and a
 * larger rounding while the field is the active item. A clear icon shows while the query is not
 * empty and clears it on a mouse release over it.
 */
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "gui/history_panel/history_card.h"
#include "gui/history_panel/history_panel.h"
#include "gui/panel_paint.h"
#include "gui/widgets/painting.h"

namespace moss {

namespace {

// A stroke of `width` drawn inside the rectangle's edge.
void inner_outline(ImDrawList* painter, ImVec2 min, ImVec2 max, Color32 color, float rounding,
                   float width) {
    // Half the stroke width is the inset, so a 2-px stroke with a 1-px inset stays wholly inside
    // the rectangle.
    const float inset = width / 2.0f;
    painter->AddRect(ImVec2(min.x + inset, min.y + inset), ImVec2(max.x - inset, max.y - inset),
                     to_imgui(color), rounding, 0, width);
}

}  // namespace

void history_search_box(Frame& frame, IconCache& icons, const Translations& texts, ImVec2 size,
                        const SearchBoxColors& colors, std::string& query) {
    ImGui::Dummy(ImVec2(16.0f, 0.0f));
    ImGui::SameLine(0.0f, 0.0f);
    // Only the reserved rect matters here; all painting below is placed from it.
    ImGui::Dummy(size);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float cy = (min.y + max.y) / 2.0f;
    ImDrawList* painter = ImGui::GetWindowDrawList();

    // The child is drawn after its parent, so the box painted into the parent below lies under
    // the field even though the focus is only known inside the child.
    ImGui::SetCursorScreenPos(ImVec2(min.x + 32.0f, min.y + 7.0f));
    // size.x - 64 leaves 32 px on the left for the search icon and 32 px on the right for the
    // clear icon; the 22-px child sits 7 px below the box top.
    ImGui::BeginChild("##history_search_area", ImVec2(size.x - 64.0f, 22.0f), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NavFlattened);
    // The id is taken inside the child so it matches the field's, which is hashed on the same
    // child's id stack.
    const ImGuiID field_id = ImGui::GetID("##history_search");
    // The active id is the field only while it is being edited, so the focused look follows
    // editing rather than hover.
    const bool focused = ImGui::GetActiveID() == field_id;

    painter->AddRectFilled(min, max, to_imgui(colors.bg), focused ? 8.0f : 6.0f);
    inner_outline(painter, min, max, focused ? colors.accent : colors.border, focused ? 8.0f : 6.0f,
                  focused ? 2.0f : 1.0f);
    paint_icon(painter, icons, frame.pixels_per_point, Icon::Search, 16, colors.text_muted,
               ImVec2(min.x + 18.0f, cy));

    const std::string hint(texts.text(Slot::search_hint));
    // Centres the field's frame vertically in the 22-px child.
    ImGui::SetCursorPosY((22.0f - ImGui::GetFrameHeight()) / 2.0f);
    ImGui::InputTextWithHint("##history_search", hint.c_str(), &query);
    ImGui::EndChild();

    if (query.empty()) {
        return;
    }
    // A 16-px square centred at max.x - 20, the same centre as the clear icon.
    const PanelBox clear{max.x - 28.0f, cy - 8.0f, max.x - 12.0f, cy + 8.0f};
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // The test uses the raw pointer because the icon is painted, not an ImGui item, so the field
    // cannot claim the hover.
    const bool over = clear.contains(pointer.x, pointer.y);
    paint_icon(painter, icons, frame.pixels_per_point, Icon::X, 14,
               over ? colors.text : colors.text_muted, ImVec2(max.x - 20.0f, cy));
    if (!over) {
        return;
    }
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // A release of any mouse button clears the query; the field has already drawn this frame, so
    // the empty text shows on the next one.
    for (int button = 0; button < ImGuiMouseButton_COUNT; ++button) {
        if (ImGui::IsMouseReleased(button)) {
            query.clear();
            break;
        }
    }
}

}  // namespace moss
