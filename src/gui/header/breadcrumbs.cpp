/*
 * Draws the header's breadcrumb bar and turns clicks on it into navigation actions.
 * header_breadcrumbs measures the tab's crumb chain, lets visible_crumbs choose which crumbs show,
 * and has fit_bar_to_room shrink the prefix, icon and names until the bar fits its room.
 * breadcrumb_bar then paints the folder icon, the prefix and the chosen entries with chevrons
 * between them. The entry that stands for hidden crumbs opens a popup that lists all of them in
 * rows through breadcrumb_items_row and breadcrumb_items. Whether that popup is open is a flag
 * kept in ImGui's state storage, and any click is reported through the shared HeaderAction slot.
 */
#include "gui/header/breadcrumbs.h"

#include <imgui_internal.h>

#include "gui/header/crumb_popup.h"
#include "gui/layers.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/value_storage.h"
#include "gui/window_area.h"

namespace moss {
namespace {

constexpr const char* kDots = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";  // •••

// Dots, the bracketed count, then dots again: 3 hidden crumbs give dots "[3]" dots.
// fit_bar_to_room measures this same text so that its sum matches what overflow_element draws.
std::string overflow_text(std::uint64_t hidden) {
    return std::string(kDots) + "[" + std::to_string(hidden) + "]" + kDots;
}

// The layout cursor at x, centred on the middle line for an item of `height`.
void place(float x, float middle, float height) {
    // Only the cursor's top-left is set, so items of different heights share one middle line:
    // middle 20 and height 14 put the top at 13.
    ImGui::SetCursorScreenPos(ImVec2(x, middle - height / 2));
}

// The crumb font's drawn height, which is its size times its scale. `bold` selects the strong face
// that the current folder's label uses.
float line_height(const FontSet& fonts, bool bold = false) {
    ImFont* font = font_at(fonts, kCrumbFontSize, bold);
    return font->FontSize * font->Scale;
}

// The current folder: a strong label, not clickable.
void current_crumb(HeaderContext& context, const Crumb& crumb) {
    colored_label(frame_fonts(context.frame), kCrumbFontSize, context.palette.text, crumb.name,
                  true);
}

// Another folder: a frameless button (text + 4 px each side).
bool crumb_button(HeaderContext& context, const Crumb& crumb) {
    // The text is measured in the regular face, the same way header_breadcrumbs and
    // popup_crumb_widths measure button crumbs.
    const FontSet& fonts = frame_fonts(context.frame);
    const ImVec2 size(text_width(fonts, kCrumbFontSize, crumb.name) + 8.0f,
                      line_height(fonts) + 2.0f);
    // Every button shares the label "##crumb", so the node index is pushed to give each button its
    // own ID.
    ImGui::PushID(static_cast<int>(crumb.node));
    const bool clicked = ImGui::InvisibleButton("##crumb", size);
    ImGui::PopID();
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    // The text is painted over the invisible button, 4 px in from its left and centred on its
    // height, so the whole padded box takes the click.
    const ImVec2 min = ImGui::GetItemRectMin();
    paint_text_left_middle(ImGui::GetWindowDrawList(), fonts, kCrumbFontSize,
                           ImVec2(min.x + 4.0f, min.y + size.y / 2), context.palette.accent,
                           crumb.name);
    return clicked;
}

// 2 px, a chevron, 2 px; returns the x after them.
float chevron_gap(HeaderContext& context, float x, float middle) {
    // The chevron takes 14 px between 2 px gaps, 18 px in all: at x 100 it is drawn at 102 and the
    // next item starts at 118.
    place(x + 2.0f, middle, 14.0f);
    paint_chevron_separator(context);
    return x + 2.0f + 14.0f + 2.0f;
}

// The current folder as a label or another as a button at x; true when the button was clicked.
// The layout's last item is the crumb.
bool crumb_at(HeaderContext& context, const Crumb& crumb, float x, float middle) {
    const FontSet& fonts = frame_fonts(context.frame);
    // The current crumb is placed at its bold line height and a button at the regular height plus
    // 2, so that both centre on `middle`.
    if (crumb.node == context.tab.current_node) {
        place(x, middle, line_height(fonts, true));
        current_crumb(context, crumb);
        return false;
    }
    place(x, middle, line_height(fonts) + 2.0f);
    return crumb_button(context, crumb);
}

ImRect item_rect() {
    return ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

// Edges count as inside, so a point on the popup's or element's border does not close the popup.
bool contains(const ImRect& rect, ImVec2 point) {
    return point.x >= rect.Min.x && point.x <= rect.Max.x && point.y >= rect.Min.y &&
           point.y <= rect.Max.y;
}

// Each crumb's width in the overflow popup: a button's text and its 4 px on each side, the
// current folder's strong label.
std::vector<float> popup_crumb_widths(HeaderContext& context, const std::vector<Crumb>& crumbs) {
    const FontSet& fonts = frame_fonts(context.frame);
    std::vector<float> widths;
    for (const Crumb& crumb : crumbs) {
        const bool current = crumb.node == context.tab.current_node;
        widths.push_back(text_width(fonts, kCrumbFontSize, crumb.name, current) +
                         (current ? 0.0f : 8.0f));
    }
    return widths;
}

// The overflow element and, while its flag is set, its popup.
void overflow_element(HeaderContext& context, float x, float middle, std::uint64_t hidden,
                      const std::vector<Crumb>& crumbs, std::optional<HeaderAction>& slot) {
    // The element is an invisible button exactly as wide as the overflow text. The text is painted
    // in separate pieces so that the dots are muted and the bracketed count takes the accent
    // colour.
    const FontSet& fonts = frame_fonts(context.frame);
    const std::string count = std::to_string(hidden);
    const std::string text = overflow_text(hidden);
    const ImVec2 size(text_width(fonts, kCrumbFontSize, text), line_height(fonts));
    place(x, middle, size.y);
    const bool clicked = ImGui::InvisibleButton("##overflow", size);
    const ImRect element = item_rect();
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    // The open flag is derived from the button's ID, so each header's overflow element keeps its
    // own flag across frames.
    const ImGuiID flag_id = derived_id(ImGui::GetID("##overflow"), "popup_open");
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    if (ImGui::IsItemVisible()) {
        ImDrawList* painter = ImGui::GetWindowDrawList();
        float at = element.Min.x;
        const float mid = (element.Min.y + element.Max.y) / 2;
        auto piece = [&](std::string_view part, Color32 color, float nudge = 0.0f) {
            paint_text_left_middle(painter, fonts, kCrumbFontSize, ImVec2(at + nudge, mid), color,
                                   part);
        };
        const Color32 muted = context.palette.text_muted;
        const Color32 accent = context.palette.accent;
        piece(kDots, muted);
        at += text_width(fonts, kCrumbFontSize, kDots);
        piece("[", accent);
        at += text_width(fonts, kCrumbFontSize, "[");
        // Drawn twice, half a pixel apart, to look bolder.
        piece(count, accent);
        piece(count, accent, 0.5f);
        at += text_width(fonts, kCrumbFontSize, count);
        piece("]", accent);
        at += text_width(fonts, kCrumbFontSize, "]");
        piece(kDots, muted);
    }
    // A click toggles the flag, so a second click on the element closes the popup. The repaint
    // request shows the change on the next frame without waiting for input.
    if (clicked) {
        store_flag(storage, flag_id, !stored_flag(storage, flag_id));
        context.frame.repaint.request_now();
    }
    if (!stored_flag(storage, flag_id)) {
        return;
    }
    // The popup window's name is derived from the flag's ID, which keeps popups of different bars
    // apart.
    const std::string name = "##crumb_popup_" + std::to_string(derived_id(flag_id, "area"));
    // Placed and sized from its crumbs, so that it lies inside the window from its first frame.
    const float row_height = ImGui::GetFrameHeight();
    // The layout is anchored 4 px below the element. It receives the window area, the row height
    // and the scrollbar size, and reports whether its rows need scrolling.
    const CrumbPopupLayout layout = crumb_popup_layout(
        popup_crumb_widths(context, crumbs), Vec2{element.Min.x, element.Max.y + 4.0f},
        window_area(), row_height, ImGui::GetStyle().ScrollbarSize);
    ImGui::SetNextWindowPos(ImVec2(layout.rect.min_x, layout.rect.min_y));
    ImGui::SetNextWindowSize(ImVec2(layout.rect.width(), layout.rect.height()));
    // Two colours and three style variables are pushed here; the PopStyleVar(3) and
    // PopStyleColor(2) after End must keep to these counts.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(context.palette.surface));
    ImGui::PushStyleColor(ImGuiCol_Border, to_imgui(context.palette.border));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding,
                        ImVec2(kCrumbPopupMarginX, kCrumbPopupMarginY));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoMove;
    if (!layout.scrolls) {
        flags |= ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    }
    ImGui::Begin(name.c_str(), nullptr, flags);
    place_in_layer(context.frame, Layer::Popups);
    repaint_if_appearing(context.frame);
    breadcrumb_items_row(context, crumbs, layout, row_height, slot, PopupFlag{storage, flag_id});
    // The popup's rectangle is read before End, while its window is still the current one.
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImRect popup(window->Pos,
                       ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y));
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    const ImGuiIO& io = ImGui::GetIO();
    // A release of any mouse button counts.
    bool released = false;
    for (int button = 0; button < IM_ARRAYSIZE(io.MouseReleased); ++button) {
        released = released || io.MouseReleased[button];
    }
    // Releases over the element are ignored, because that release is the same one that toggled the
    // flag. Without this check a click could open the popup and shut it again in the same frame. A
    // mouse position that is not valid, such as one off the window, never closes it.
    if (released && ImGui::IsMousePosValid(&io.MousePos) && !contains(popup, io.MousePos) &&
        !contains(element, io.MousePos)) {
        store_flag(storage, flag_id, false);
        context.frame.repaint.request_now();
    }
}

// Makes the bar fit `room`. What gives way, in this order: the prefix (cut keeping its end, next
// to the crumbs, then left out), the root crumb (cut keeping its start, down to "…"), the folder
// icon, the root crumb with its chevron, and last the current folder's name, cut down to "…".
void fit_bar_to_room(HeaderContext& context, BreadcrumbBar& bar, float room) {
    const FontSet& fonts = frame_fonts(context.frame);
    const NodeIndex current = context.tab.current_node;
    std::vector<std::uint64_t>& visible = bar.visibility.visible;
    // With no visible entries there is nothing to shrink, and visible.back() below would be
    // invalid.
    if (visible.empty()) {
        return;
    }
    auto bold = [&](std::size_t crumb) { return bar.crumbs[crumb].node == current; };
    auto text_of = [&](std::size_t crumb) {
        return text_width(fonts, kCrumbFontSize, bar.shown[crumb], bold(crumb));
    };
    // Buttons have 4 px on each side of their text; the current crumb is a plain label.
    auto padding = [&](std::size_t crumb) { return bold(crumb) ? 0.0f : 8.0f; };
    // The bar as breadcrumb_bar lays it out: the icon, the prefix, then 4 px and the entries
    // with a chevron and 2 px on each side between them.
    float used = kCrumbIconWidth + 4.0f;
    const float prefix = text_width(fonts, kCrumbFontSize, bar.prefix_label);
    used += prefix;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        used += i > 0 ? kChevronCost : 0.0f;
        if (visible[i] == kOverflowEntry) {
            used += text_width(fonts, kCrumbFontSize, overflow_text(bar.visibility.hidden));
        } else {
            used += text_of(visible[i]) + padding(visible[i]);
        }
    }
    // When the bar already fits, nothing changes. The negated test also leaves the bar alone when
    // `used` is NaN.
    if (!(used > room)) {
        return;
    }
    const std::size_t last = visible.back();
    // The root crumb is treated as a separate piece only when exactly two crumbs show, with no
    // overflow entry between them.
    bool root_apart = visible.size() == 2 && visible.front() != kOverflowEntry;
    const std::size_t root = visible.front();
    // Pieces: the prefix, the root crumb when it stands apart from the current one, the current
    // crumb; each crumb keeps at least "…".
    std::vector<float> widths{prefix};
    std::vector<float> least{0.0f};
    if (root_apart) {
        widths.push_back(text_of(root));
        least.push_back(text_width(fonts, kCrumbFontSize, "…", bold(root)));
    }
    widths.push_back(text_of(last));
    least.push_back(text_width(fonts, kCrumbFontSize, "…", bold(last)));
    // give_way is handed the full surplus: a 300 px bar in 250 px of room has an excess of 50.
    float excess = used - room;
    std::vector<float> allowed = give_way(widths, least, excess);
    // If cutting the other pieces is not enough to spare the last crumb, the icon goes first. Its
    // width comes off the excess, and the widths are shared out again.
    if (allowed.back() < widths.back()) {
        bar.icon = false;
        excess -= kCrumbIconWidth;
        allowed = give_way(widths, least, excess);
    }
    // If the last crumb still has to shrink, the root crumb is dropped together with its padding
    // and its chevron. It is erased from `visible`, `widths` and `least` together, so their
    // indices stay aligned.
    if (allowed.back() < widths.back() && root_apart) {
        excess -= widths[1] + padding(root) + kChevronCost;
        visible.erase(visible.begin());
        root_apart = false;
        widths.erase(widths.begin() + 1);
        least.erase(least.begin() + 1);
        allowed = give_way(widths, least, excess);
    }
    std::string buffer;
    // The prefix is cut from its start, so that the end next to the crumbs is kept.
    if (allowed.front() < widths.front()) {
        const std::string_view cut =
            fit_to_width(bar.prefix_label, allowed.front(),
                         measured_by(font_at(fonts, kCrumbFontSize), kCrumbFontSize), buffer,
                         LabelCut::StartAnyLength)
                .text;
        // "…" alone tells nothing: the prefix goes.
        bar.prefix_label = cut == "…" ? std::string() : std::string(cut);
    }
    // The crumbs here follow `widths` after the prefix: crumb i uses allowed[i + 1], whether or
    // not the root was dropped.
    const std::vector<std::size_t> crumbs =
        root_apart ? std::vector<std::size_t>{root, last} : std::vector<std::size_t>{last};
    for (std::size_t i = 0; i < crumbs.size(); ++i) {
        const std::size_t crumb = crumbs[i];
        // Only the shown text is cut. bar.crumbs keeps the full names, and the popup lists those.
        if (allowed[i + 1] < widths[i + 1]) {
            const TextWidth measure =
                measured_by(font_at(fonts, kCrumbFontSize, bold(crumb)), kCrumbFontSize);
            bar.shown[crumb] =
                std::string(fit_to_width(bar.shown[crumb], allowed[i + 1], measure, buffer).text);
        }
    }
}

}  // namespace

std::optional<HeaderAction> header_breadcrumbs(HeaderContext& context, ImVec2 min, float height,
                                               float crumb_width, float room, float* used_right) {
    const TabState& tab = context.tab;
    const FontSet& fonts = frame_fonts(context.frame);
    BreadcrumbBar bar;
    bar.crumbs = crumb_chain(tab.tree, tab.current_node, tab.root_path, tab.fs_info);
    // The prefix width is passed to visible_crumbs even when the prefix is "/" or empty. Only the
    // label drawn later is left out in those cases.
    const std::optional<std::string> prefix = parent_prefix(tab.root_path);
    std::optional<float> prefix_width;
    if (prefix) {
        prefix_width = text_width(fonts, kCrumbFontSize, parent_prefix_label(*prefix));
    }
    std::vector<float> widths;
    widths.reserve(bar.crumbs.size());
    // Each crumb is measured in the regular face plus its 8 px of padding, even the current one.
    for (const Crumb& crumb : bar.crumbs) {
        widths.push_back(text_width(fonts, kCrumbFontSize, crumb.name) + 8.0f);
    }
    // The crumbs may take no more than the smaller of their own width limit and the room.
    bar.visibility =
        visible_crumbs(widths, fixed_crumb_width(prefix_width), std::min(crumb_width, room));
    if (prefix && !prefix->empty() && *prefix != "/") {
        bar.prefix_label = parent_prefix_label(*prefix);
    }
    // `shown` starts as the full names, indexed like `crumbs`; fit_bar_to_room may cut entries of
    // it in place.
    for (const Crumb& crumb : bar.crumbs) {
        bar.shown.push_back(crumb.name);
    }
    fit_bar_to_room(context, bar, room);
    std::optional<HeaderAction> slot;
    ImGui::PushID("breadcrumbs");
    // Drawing is clipped to the room, which is clamped at zero so that a negative room cannot
    // invert the rectangle.
    ImGui::PushClipRect(min, ImVec2(min.x + std::max(room, 0.0f), min.y + height), true);
    const float right = breadcrumb_bar(context, min, height, bar, slot);
    ImGui::PopClipRect();
    ImGui::PopID();
    // `used_right` may be null when the caller does not need the bar's right edge.
    if (used_right != nullptr) {
        *used_right = right;
    }
    return slot;
}

float breadcrumb_bar(HeaderContext& context, ImVec2 min, float height, const BreadcrumbBar& bar,
                     std::optional<HeaderAction>& slot) {
    const FontSet& fonts = frame_fonts(context.frame);
    const float middle = min.y + height / 2;
    float x = min.x;
    // The 16 px icon is centred 8 px into its slot of kCrumbIconWidth.
    if (bar.icon) {
        paint_icon(ImGui::GetWindowDrawList(), context.icons, context.frame.pixels_per_point,
                   Icon::Folder, 16, context.palette.text_secondary, ImVec2(x + 8.0f, middle));
        x += kCrumbIconWidth;
    }
    if (!bar.prefix_label.empty()) {
        place(x, middle, line_height(fonts));
        colored_label(fonts, kCrumbFontSize, context.palette.text_muted, bar.prefix_label);
        // The next entry starts at the label's right edge, as measured after layout.
        x = ImGui::GetItemRectMax().x;
    }
    bool first = true;
    for (const std::uint64_t entry : bar.visibility.visible) {
        if (first) {
            x += 4.0f;
            first = false;
        } else {
            x = chevron_gap(context, x, middle);
        }
        if (entry == kOverflowEntry) {
            overflow_element(context, x, middle, bar.visibility.hidden, bar.crumbs, slot);
        } else if (const Crumb shown{bar.crumbs[entry].node, bar.shown[entry]};
                   crumb_at(context, shown, x, middle)) {
            slot = HeaderAction{HeaderAction::NavigateTo{shown.node}};
        }
        // Every entry, whether crumb, label or overflow element, ends as the layout's last item,
        // so x moves to its right edge.
        x = ImGui::GetItemRectMax().x;
    }
    return x;
}

void breadcrumb_items_row(HeaderContext& context, const std::vector<Crumb>& crumbs,
                          const CrumbPopupLayout& layout, float row_height,
                          std::optional<HeaderAction>& slot, PopupFlag flag) {
    // Rows of the standard interactive height, items on their middle lines.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::BeginGroup();
    for (std::size_t row = 0; row < layout.row_starts.size(); ++row) {
        // A row runs up to the next row's start; the last row runs to the end of the crumbs.
        const std::size_t end =
            row + 1 < layout.row_starts.size() ? layout.row_starts[row + 1] : crumbs.size();
        // The cursor is set to the row's middle line, which breadcrumb_items reads back: with 24
        // px rows, row 1 centres at min.y + 36.
        ImGui::SetCursorScreenPos(
            ImVec2(min.x, min.y + row_height * (static_cast<float>(row) + 0.5f)));
        breadcrumb_items(context, crumbs, layout, layout.row_starts[row], end, slot, flag);
    }
    // The dummy covers every row from the top-left, so the group's bounds, and with them the
    // popup's content size, span the whole block.
    ImGui::SetCursorScreenPos(min);
    ImGui::Dummy(
        ImVec2(layout.rows_width, row_height * static_cast<float>(layout.row_starts.size())));
    ImGui::EndGroup();
}

void breadcrumb_items(HeaderContext& context, const std::vector<Crumb>& crumbs,
                      const CrumbPopupLayout& layout, std::size_t first, std::size_t end,
                      std::optional<HeaderAction>& slot, PopupFlag flag) {
    const FontSet& fonts = frame_fonts(context.frame);
    // The row's middle line is where the caller left the cursor.
    const float middle = ImGui::GetCursorScreenPos().y;
    float x = ImGui::GetCursorScreenPos().x;
    std::string buffer;
    // The `i < crumbs.size()` bound guards against row starts that run past the list.
    for (std::size_t i = first; i < end && i < crumbs.size(); ++i) {
        const bool current = crumbs[i].node == context.tab.current_node;
        // A name wider than the row is cut to it.
        const std::string_view name =
            fit_to_width(crumbs[i].name, layout.widths[i] - (current ? 0.0f : 8.0f),
                         measured_by(font_at(fonts, kCrumbFontSize, current), kCrumbFontSize),
                         buffer)
                .text;
        // Choosing a crumb reports its node, closes the popup through the flag, and asks for a
        // repaint.
        if (crumb_at(context, Crumb{crumbs[i].node, std::string(name)}, x, middle)) {
            slot = HeaderAction{HeaderAction::NavigateTo{crumbs[i].node}};
            store_flag(flag.storage, flag.id, false);
            context.frame.repaint.request_now();
        }
        x = ImGui::GetItemRectMax().x;
        // A chevron follows every crumb except the last of the whole list, so it also ends a row
        // when more rows follow.
        if (i + 1 < crumbs.size()) {
            x = chevron_gap(context, x, middle);
        }
    }
}

void paint_chevron_separator(HeaderContext& context) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    // The dummy claims the 14 px square in the layout, so the caller's cursor and item rect move
    // past it. The icon is then painted centred in that square.
    ImGui::Dummy(ImVec2(14.0f, 14.0f));
    paint_icon(ImGui::GetWindowDrawList(), context.icons, context.frame.pixels_per_point,
               Icon::ChevronRight, 14, context.palette.text_muted,
               ImVec2(min.x + 7.0f, min.y + 7.0f));
}

}  // namespace moss
