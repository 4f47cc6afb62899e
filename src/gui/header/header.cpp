/*
 * Draws the header row for the active tab and turns its clicks into at most one HeaderAction per
 * frame. show_header builds a HeaderContext from the app, lets header_contents draw the row, and
 * when a request comes back it asks for a repaint and hands the request out through the slot.
 * header_contents first measures the right-hand controls with header_controls_row, then gives the
 * breadcrumbs only the room left of them. header_buttons then draws the filters, the three view
 * segments, Rescan and History through one LeftToRight, so each lands where the measured row
 * reserved room for it.
 */
#include "gui/header/header.h"

#include <algorithm>
#include <array>
#include <string>

#include <imgui_internal.h>

#include "gui/dialog_state.h"
#include "gui/header/breadcrumbs.h"
#include "gui/header/crumbs.h"
#include "gui/header/filters.h"
#include "gui/header/view_switch_look.h"
#include "gui/mod.h"
#include "gui/status_bar/status_row.h"
#include "gui/views.h"
#include "gui/widgets/painting.h"

namespace moss {
namespace {

// One button of the view switch: the mode it selects and the label it shows, which also serves as
// its ImGui id.
struct ViewSegment {
    ViewMode mode;
    const char* label;
};

// This order is the drawing order, and so the Tab order, from left to right; header_controls_row
// sizes every segment from the widest of these labels.
constexpr std::array<ViewSegment, 3> kSegments = {{{ViewMode::Treemap, "Treemap"},
                                                   {ViewMode::Sunburst, "Sunburst"},
                                                   {ViewMode::Pyramid, "Pyramid"}}};

// A 32-px square with an 18-px icon, a raised fill on hover and a tooltip.
bool icon_button(HeaderContext& context, LeftToRight& layout, const char* id, Icon icon,
                 const std::string& tooltip) {
    // layout.take moves the layout's edge past the square, so the caller only adds the gaps
    // between items.
    ImGui::SetCursorScreenPos(layout.take(ImVec2(kIconSide, kIconSide)));
    const bool clicked = ImGui::InvisibleButton(id, ImVec2(kIconSide, kIconSide));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (hovered) {
        painter->AddRectFilled(min, max, to_imgui(context.palette.surface_raised), 6.0f);
    }
    // The icon is centred on the item's rectangle and changes from the secondary to the primary
    // text colour while hovered.
    paint_icon(painter, context.icons, context.frame.pixels_per_point, icon, 18,
               hovered ? context.palette.text : context.palette.text_secondary,
               ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2));
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    text_item_tooltip(context.frame, tooltip);
    return clicked;
}

// The template is filled first with the name and then with "Ctrl+", and the key letter is
// appended, so each tooltip ends in its shortcut letter.
std::string shortcut_tooltip(std::string_view name, char key) {
    return fill_placeholder(fill_placeholder("{} - {}", name), "Ctrl+") + key;
}

// Every segment gets the same segment_width, and its label is centred inside that width.
std::optional<HeaderAction> view_segment(HeaderContext& context, LeftToRight& layout,
                                         const ViewSegment& segment, float segment_width) {
    const TabState& tab = context.tab;
    const FontSet& fonts = frame_fonts(context.frame);
    const ImVec2 size(segment_width, kSegmentHeight);
    ImGui::SetCursorScreenPos(layout.take(size));
    const bool clicked = ImGui::InvisibleButton(segment.label, size);
    const bool hovered = ImGui::IsItemHovered();
    const bool current = segment.mode == tab.view_mode;
    // While scanning, segment_look dims the segment whatever the hover state.
    const SegmentLook look = segment_look(context.palette, tab.scanning, current, hovered);
    // Painting is skipped when the item is clipped, but the button is still submitted, so the
    // layout edge and the ids stay the same.
    if (ImGui::IsItemVisible()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        ImDrawList* painter = ImGui::GetWindowDrawList();
        if (look.fill) {
            painter->AddRectFilled(min, max, to_imgui(*look.fill), 6.0f);
        }
        const float width = text_width(fonts, 12.0f, segment.label);
        // The label is centred horizontally: in a segment 80 px wide, a label 50 px wide starts 15
        // px in.
        const ImVec2 left_mid(min.x + (segment_width - width) / 2, (min.y + max.y) / 2);
        // Drawn twice, 0.3 px apart, to look a little bolder.
        paint_text_left_middle(painter, fonts, 12.0f, left_mid, look.label, segment.label);
        paint_text_left_middle(painter, fonts, 12.0f, ImVec2(left_mid.x + 0.3f, left_mid.y),
                               look.label, segment.label);
    }
    // During a scan a segment is still drawn, but it shows no hand cursor and sends no request, so
    // the view cannot change mid-scan.
    if (tab.scanning) {
        return std::nullopt;
    }
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    // A click on the segment already shown sends nothing, so apply_header_action does not
    // invalidate the layout for no change.
    if (clicked && !current) {
        return HeaderAction{HeaderAction::SetViewMode{segment.mode}};
    }
    return std::nullopt;
}

}  // namespace

void show_header(App& app, Frame& frame, std::optional<HeaderAction>& slot) {
    // covered tells the filter editor to leave the keyboard to an open dialog.
    const bool covered = dialog_shown(app);
    HeaderContext context{app.active(),
                          current_palette(app.installed_palette),
                          current_translations(app.language),
                          app.icon_textures,
                          frame,
                          covered};
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // The "header" id scope keeps this row's widget ids apart from widgets with the same labels
    // elsewhere in the window.
    ImGui::PushID("header");
    slot = header_contents(context, min, width);
    ImGui::PopID();
    // The request is carried out after drawing; the next frame must show its effect.
    if (slot) {
        frame.repaint.request_now();
    }
    // Drawing moved the cursor freely. Resetting it to min and reserving a dummy of the full
    // header height makes whatever follows start exactly kHeaderHeight below.
    ImGui::SetCursorScreenPos(min);
    ImGui::Dummy(ImVec2(width, kHeaderHeight));
}

std::optional<HeaderAction> header_contents(HeaderContext& context, ImVec2 min, float width) {
    const TabState& tab = context.tab;
    const float middle = min.y + kHeaderHeight / 2;
    // The controls on the right are measured first: the breadcrumbs take only the room left of
    // them, so that in a narrow window no text lies over a control and a click lands on what it
    // shows. Both are drawn in reading order.
    const ControlsRow controls = header_controls_row(context, min.x, width);
    std::optional<HeaderAction> action;
    // Without a root path the left side shows the app name. Its top is placed half the font's
    // scaled height above the middle line, so the text is vertically centred.
    if (!tab.root_path) {
        const FontSet& fonts = frame_fonts(context.frame);
        ImFont* font = font_at(fonts, 16.0f, true);
        ImGui::SetCursorScreenPos(ImVec2(min.x, middle - font->FontSize * font->Scale / 2));
        colored_label(fonts, 16.0f, context.palette.text, "Mossgrange", true);
    } else if (root_is_named(tab.tree)) {
        const float budget =
            crumb_width(width, tab.include_pattern.has_value(), tab.exclude_pattern.has_value());
        const float room = controls.left - kCrumbControlsGap - min.x;
        action = header_breadcrumbs(context, min, kHeaderHeight, budget, room);
    }
    // A button request replaces a breadcrumb request, so when both happen in one frame the
    // controls win.
    if (std::optional<HeaderAction> buttons = header_buttons(context, controls, middle)) {
        action = std::move(buttons);
    }
    return action;
}

ControlsRow header_controls_row(const HeaderContext& context, float row_left, float row_width) {
    // Without a named root the row has no filters and its left edge sits at the row's right edge;
    // header_buttons draws nothing in that case.
    if (!root_is_named(context.tab.tree)) {
        return ControlsRow{{}, kSegmentWidth, row_left + row_width, 0.0f};
    }
    const FontSet& fonts = frame_fonts(context.frame);
    float widest_label = 0.0f;
    for (const ViewSegment& segment : kSegments) {
        widest_label = std::max(widest_label, text_width(fonts, 12.0f, segment.label));
    }
    // Each segment gets the widest label's width plus kSegmentLabelRoom on both sides, so all
    // three are equally wide and every label fits.
    return controls_row(header_filter_spaces(context), widest_label + 2 * kSegmentLabelRoom,
                        row_left, row_width);
}

std::optional<HeaderAction> header_buttons(HeaderContext& context, const ControlsRow& controls,
                                           float middle) {
    if (!root_is_named(context.tab.tree)) {
        return std::nullopt;
    }
    std::optional<HeaderAction> action;
    LeftToRight layout(controls.left, middle);
    // A filter request is converted to a HeaderAction; a request from any control drawn later
    // replaces it.
    if (std::optional<FilterPopupAction> filter =
            header_filter_controls(context, layout, controls.filters)) {
        action = to_header_action(std::move(*filter));
    }
    // kGroupGap separates the filter group, the view switch and the icon buttons. kSegmentGap goes
    // only between segments, never before the first one.
    layout.space(kGroupGap);
    for (std::size_t i = 0; i < kSegments.size(); ++i) {
        if (i > 0) {
            layout.space(kSegmentGap);
        }
        if (std::optional<HeaderAction> picked =
                view_segment(context, layout, kSegments[i], controls.segment)) {
            action = std::move(picked);
        }
    }
    layout.space(kGroupGap);
    const Translations& texts = context.texts;
    if (icon_button(context, layout, "##rescan", Icon::RefreshCw,
                    shortcut_tooltip(texts.text(Slot::rescan_button), 'R'))) {
        action = HeaderAction{HeaderAction::Rescan{}};
    }
    layout.space(kIconGap);
    if (icon_button(context, layout, "##history", Icon::History,
                    shortcut_tooltip(texts.text(Slot::history_button), 'H'))) {
        action = HeaderAction{HeaderAction::ToggleHistory{}};
    }
    return action;
}

}  // namespace moss
