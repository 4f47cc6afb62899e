/*
 * Measures and draws the header's filter controls with Dear ImGui. filter_pieces decides which
 * chips, editor field and "+" button a tab shows. header_filter_spaces turns those pieces into
 * FilterSpace widths for controls_row, and header_filter_controls draws the same pieces at the
 * widths it returned, so both must see the same tab state in one frame. Chips may cut their
 * pattern and carry a clear button, the editor field applies the focus and key rules from
 * filter_actions, and "+" opens a menu of the filter kinds not yet set. Each draw returns at most
 * one FilterPopupAction, and a later piece's action replaces an earlier one.
 */
#include "gui/header/filters.h"

#include <cassert>
#include <vector>

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "gui/widgets/kept_caret.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/value_storage.h"

namespace moss {
namespace {

constexpr Color32 kWhite = Color32::hex(0xFFFFFF);
constexpr float kMarginX = 8.0f;
constexpr float kMarginY = 6.0f;
// The height left inside a chip once the top and bottom margins are taken off.
constexpr float kContentHeight = kFilterChipHeight - 2 * kMarginY;
constexpr float kFieldWidth = 100.0f;
// The narrowest the editor's field gets where the row is short of room.
constexpr float kFieldLeast = 24.0f;
constexpr const char* kClose = "\xC3\x97";  // ×

const char* sign(bool exclude) {
    return exclude ? "\xE2\x88\x92" : "+";
}  // − or +

std::string chip_text(bool exclude, std::string_view pattern) {
    std::string text = sign(exclude);
    text += ' ';
    text += pattern;
    return text;
}

// The chip's frame around its text: margins, the gap before "×" and "×".
float chip_frame_width(const FontSet& fonts) {
    // Everything in a chip but its text: both margins, a 6 px gap and the close mark measured at
    // 14 px.
    return kMarginX + 6.0f + text_width(fonts, 14.0f, kClose) + kMarginX;
}

// The editor's frame around its field: margins, the sign and the gap after it.
float input_frame_width(const FontSet& fonts, bool exclude) {
    // Everything in the editor but its field: both margins, the sign at 12 px and a 4 px gap; the
    // field gets the rest.
    return kMarginX + text_width(fonts, 12.0f, sign(exclude)) + 4.0f + kMarginX;
}

Color32 frame_color(const Palette& palette, bool exclude) {
    return exclude ? palette.danger : palette.accent;
}

void paint_frame(ImVec2 min, float width, Color32 color) {
    ImGui::GetWindowDrawList()->AddRectFilled(min, ImVec2(min.x + width, min.y + kFilterChipHeight),
                                              to_imgui(color), 6.0f);
}

ImVec2 add_filter_button_size(const FontSet& fonts) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The button is at least 24 by 20 px, or larger when the "+" text plus frame padding needs
    // more.
    return ImVec2(ImMax(24.0f, text_width(fonts, 14.0f, "+") + 2 * style.FramePadding.x),
                  ImMax(20.0f, 14.0f + 2 * style.FramePadding.y));
}

// The "+" toggle: the press that closes the open menu must not let its release reopen it.
std::optional<FilterPopupAction> add_filter_button(HeaderContext& context, LeftToRight& layout) {
    const FontSet& fonts = frame_fonts(context.frame);
    const ImVec2 size = add_filter_button_size(fonts);
    ImGui::SetCursorScreenPos(layout.take(size));
    ImGui::PushFont(font_at(fonts, 14.0f));
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(context.palette.accent_bright));
    const ImGuiID menu_id = ImGui::GetID("filter_kind_menu");
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    // Both flags live in the window's state storage under ids derived from the menu id: whether
    // the menu was open at the end of the last frame, and whether it was open when the current
    // press began.
    const ImGuiID open_id = derived_id(menu_id, "open_last_frame");
    const ImGuiID open_at_press_id = derived_id(menu_id, "open_at_press");
    const bool clicked = ImGui::Button("+##add_filter", size);
    ImGui::PopStyleColor(2);
    ImGui::PopFont();
    text_item_tooltip(context.frame, context.texts.text(Slot::add_filter));
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            // Recording the open state at the press lets the release that completes Button tell a
            // dismissing click from an opening one.
            store_flag(storage, open_at_press_id, stored_flag(storage, open_id));
        }
    }
    // The menu opens only on a click that began while it was closed, so the click that dismisses
    // it does not reopen it.
    const bool opening = clicked && !stored_flag(storage, open_at_press_id);
    if (opening) {
        ImGui::OpenPopupEx(menu_id);
    }
    std::optional<FilterPopupAction> action;
    const ImVec2 below(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y);
    // ImGuiCond_Appearing places the menu below the button's left edge only when it appears, not
    // on every frame.
    ImGui::SetNextWindowPos(below, ImGuiCond_Appearing);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, kPopupMargin);
    const bool open = ImGui::BeginPopupEx(menu_id, ImGuiWindowFlags_AlwaysAutoResize |
                                                       ImGuiWindowFlags_NoTitleBar |
                                                       ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    if (open) {
        repaint_if_appearing(context.frame);
        filter_kind_menu(context, action);
        // Any completed click, on a row or elsewhere in the menu, and Escape close it.
        // (The release that opened it is not one of them.)
        if ((ImGui::IsMouseReleased(ImGuiMouseButton_Left) && !opening) ||
            context.frame.pressed(Key::Escape)) {
            ImGui::CloseCurrentPopup();
            context.frame.repaint.request_now();
        }
        ImGui::EndPopup();
    }
    // Stored after the popup is handled, so the next press reads this frame's final state.
    store_flag(storage, open_id, ImGui::IsPopupOpen(menu_id, ImGuiPopupFlags_None));
    return action;
}

}  // namespace

float filter_chip_width(const FontSet& fonts, bool exclude, const std::string& pattern) {
    // The wanted width is the frame plus the sign, a space and the whole pattern at 12 px.
    return chip_frame_width(fonts) + text_width(fonts, 12.0f, chip_text(exclude, pattern));
}

float filter_input_width(const FontSet& fonts, bool exclude) {
    // The editor wants its frame plus a 100 px field.
    return input_frame_width(fonts, exclude) + kFieldWidth;
}

namespace {

// One of the filter controls the header shows.
struct FilterPiece {
    enum class Kind { Chip, Field, Add } kind;
    bool exclude = false;
};

// The shown filter controls in reading order; at most three.
std::vector<FilterPiece> filter_pieces(const TabState& tab) {
    std::vector<FilterPiece> pieces;
    const bool editor_open = tab.filter_input.has_value();
    // Include comes before exclude, and each kind yields at most one piece: its chip when the
    // pattern is set, otherwise the field when the editor is open for that kind.
    for (const bool exclude : {false, true}) {
        const std::uint8_t kind = exclude ? kExcludeFilterInput : kIncludeFilterInput;
        if (exclude ? tab.exclude_pattern : tab.include_pattern) {
            pieces.push_back({FilterPiece::Kind::Chip, exclude});
        } else if (editor_open && tab.filter_input_kind == kind) {
            pieces.push_back({FilterPiece::Kind::Field, exclude});
        }
    }
    // "+" appears while some kind is unset and no editor is open, and it always comes last.
    if ((!tab.include_pattern || !tab.exclude_pattern) && !editor_open) {
        pieces.push_back({FilterPiece::Kind::Add, false});
    }
    return pieces;
}

const std::string& pattern_of(const TabState& tab, FilterPiece piece) {
    // Callers pass only chip pieces, which filter_pieces creates only for a set pattern, so the
    // optional is engaged here.
    return piece.exclude ? *tab.exclude_pattern : *tab.include_pattern;
}

FilterSpace piece_space(const FontSet& fonts, const TabState& tab, FilterPiece piece) {
    switch (piece.kind) {
        case FilterPiece::Kind::Chip:
            return {
                FilterSpace::Kind::Chip,
                filter_chip_width(fonts, piece.exclude, pattern_of(tab, piece)),
                chip_frame_width(fonts) + text_width(fonts, 12.0f, chip_text(piece.exclude, "…"))};
        case FilterPiece::Kind::Field:
            return {FilterSpace::Kind::Editor, filter_input_width(fonts, piece.exclude),
                    input_frame_width(fonts, piece.exclude) + kFieldLeast};
        case FilterPiece::Kind::Add: {
            const float width = add_filter_button_size(fonts).x;
            // The least equals the width, so "+" never gives way.
            return {FilterSpace::Kind::Add, width, width};
        }
    }
    // A default FilterSpace is an Add space of zero width.
    return {};
}

}  // namespace

std::vector<FilterSpace> header_filter_spaces(const HeaderContext& context) {
    const FontSet& fonts = frame_fonts(context.frame);
    std::vector<FilterSpace> spaces;
    for (const FilterPiece piece : filter_pieces(context.tab)) {
        spaces.push_back(piece_space(fonts, context.tab, piece));
    }
    return spaces;
}

std::optional<FilterPopupAction> header_filter_controls(HeaderContext& context, LeftToRight& layout,
                                                        const std::vector<float>& widths) {
    const TabState& tab = context.tab;
    std::optional<FilterPopupAction> action;
    // A later piece's action replaces an earlier one; an empty result keeps what was there.
    auto take = [&action](std::optional<FilterPopupAction> next) {
        if (next) {
            action = std::move(next);
        }
    };
    const std::vector<FilterPiece> pieces = filter_pieces(tab);
    // The widths line up with the pieces by index, so they must come from header_filter_spaces for
    // this same tab state; the assert checks this only in debug builds.
    assert(widths.size() == pieces.size() && "lay the filters out from header_filter_spaces");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const FilterPiece piece = pieces[i];
        // One gap before every piece, matching the kFilterGap that total_width counts for each
        // filter.
        layout.space(kFilterGap);
        if (piece.kind == FilterPiece::Kind::Add) {
            // The button lays itself out at its own size, which matches widths[i] because it never
            // gives way.
            take(add_filter_button(context, layout));
            continue;
        }
        const ImVec2 min = layout.take(ImVec2(widths[i], kFilterChipHeight));
        // Include and exclude pieces get separate id scopes, so their clear buttons and fields
        // never share an id.
        ImGui::PushID(piece.exclude ? "exclude" : "include");
        if (piece.kind == FilterPiece::Kind::Chip) {
            take(filter_chip(context, min, piece.exclude, pattern_of(tab, piece), widths[i]));
        } else {
            // A Field piece exists only while filter_input holds a value.
            take(filter_input(context, min, piece.exclude, *tab.filter_input, widths[i]));
        }
        ImGui::PopID();
    }
    return action;
}

void filter_kind_menu(HeaderContext& context, std::optional<FilterPopupAction>& slot) {
    // The dummy gives the menu a width of at least 120 px even when only one row is shown.
    ImGui::Dummy(ImVec2(120.0f, 0.0f));
    auto row = [&](Slot text, Color32 color, bool exclude) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(color));
        const std::string label(context.texts.text(text));
        if (ImGui::Selectable(label.c_str(), false, ImGuiSelectableFlags_None,
                              ImVec2(120.0f, 0.0f))) {
            // The row only records the request; add_filter_button closes the menu on the same
            // release.
            slot = filter_action::BeginInput{exclude};
        }
        if (ImGui::IsItemHovered()) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        }
        ImGui::PopStyleColor();
    };
    // Only kinds not yet set are offered.
    if (!context.tab.include_pattern) {
        row(Slot::include_filter, context.palette.text, false);
    }
    if (!context.tab.exclude_pattern) {
        row(Slot::exclude_filter, context.palette.danger, true);
    }
}

std::optional<FilterPopupAction> filter_chip(HeaderContext& context, ImVec2 min, bool exclude,
                                             const std::string& pattern, float width) {
    const FontSet& fonts = frame_fonts(context.frame);
    paint_frame(min, width, frame_color(context.palette, exclude));
    const float middle = min.y + kFilterChipHeight / 2;
    std::string text = chip_text(exclude, pattern);
    // The pattern is cut only when the given width is below the chip's wanted width.
    if (width < filter_chip_width(fonts, exclude, pattern)) {
        // The pattern is cut; the sign always shows which filter this is.
        const float room =
            width - chip_frame_width(fonts) - text_width(fonts, 12.0f, chip_text(exclude, ""));
        std::string buffer;
        text = chip_text(
            exclude,
            fit_to_width(pattern, room, measured_by(font_at(fonts, 12.0f), 12.0f), buffer).text);
    }
    ImDrawList* painter = ImGui::GetWindowDrawList();
    paint_text_left_middle(painter, fonts, 12.0f, ImVec2(min.x + kMarginX, middle), kWhite, text);

    std::optional<FilterPopupAction> action;
    const float close_width = text_width(fonts, 14.0f, kClose);
    // The close mark sits against the right margin and is centred vertically in the content
    // height.
    const ImVec2 close_min(min.x + width - kMarginX - close_width, middle - kContentHeight / 2);
    ImGui::SetCursorScreenPos(close_min);

    // The invisible button covers exactly the close mark, and clicking it clears this chip's kind.
    if (ImGui::InvisibleButton("##clear", ImVec2(close_width, kContentHeight))) {
        if (exclude) {
            action = filter_action::ClearExclude{};
        } else {
            action = filter_action::ClearInclude{};
        }
    }
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    paint_text_left_middle(painter, fonts, 14.0f, ImVec2(close_min.x, middle), kWhite, kClose);
    // The chip itself is not clickable; over it the arrow wins, as it is set last.
    if (ImGui::IsMouseHoveringRect(min, ImVec2(min.x + width, min.y + kFilterChipHeight))) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Arrow);
    }
    return action;
}

std::optional<FilterPopupAction> filter_input(HeaderContext& context, ImVec2 min, bool exclude,
                                              const std::string& editor_text, float width) {
    const FontSet& fonts = frame_fonts(context.frame);
    paint_frame(min, width, frame_color(context.palette, exclude));
    const float middle = min.y + kFilterChipHeight / 2;
    paint_text_left_middle(ImGui::GetWindowDrawList(), fonts, 12.0f,
                           ImVec2(min.x + kMarginX, middle), kWhite, sign(exclude));

    // The field edits a copy, and comparing it with editor_text afterwards tells whether anything
    // changed.
    std::string typed = editor_text;
    // Each tab's editor is its own field: while a field is active the toolkit edits its own copy
    // of the text, which must never show up in another tab's editor.
    const std::uint64_t owner = context.tab.serial;
    // The raw bytes of the tab's serial form the id scope, so each tab's field gets its own id.
    ImGui::PushID(reinterpret_cast<const char*>(&owner),
                  reinterpret_cast<const char*>(&owner) + sizeof owner);
    // Computed in the same id scope and with the same label as the InputTextWithHint below, so
    // this is that field's id.
    const ImGuiID field_id = ImGui::GetID("##filter_field");
    // The keys of this frame were pressed while the field held the focus it had last frame.
    const bool had_focus = ImGui::GetActiveID() == field_id;

    ImGui::SetCursorScreenPos(
        ImVec2(min.x + kMarginX + text_width(fonts, 12.0f, sign(exclude)) + 4.0f,
               middle - kContentHeight / 2));
    ImGui::PushFont(font_at(fonts, 12.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x, (kContentHeight - 12.0f) / 2));
    // Only the field narrows when the editor gives way; the frame keeps its size.
    ImGui::SetNextItemWidth(width - input_frame_width(fonts, exclude));
    FieldFocusState focus;
    focus.field_active = had_focus;
    focus.other_active = !had_focus && ImGui::GetActiveID() != 0;
    focus.pointer_down = ImGui::IsAnyMouseDown();
    // Any open popup, the "+" menu among them, counts as covering.
    focus.covered = context.covered || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
    const FieldFocus next = filter_field_focus(focus);
    if (next == FieldFocus::Take) {
        // The request applies to the next item, which is the input field below.
        ImGui::SetKeyboardFocusHere();
    }
    if (next == FieldFocus::Take || next == FieldFocus::Wait) {
        // The focus lands in a later frame.
        context.frame.repaint.request_now();
    }
    CaretKeeper caret = caret_keeper(field_id, had_focus);
    // ImGuiInputTextFlags_CallbackAlways makes the field call keep_caret with the keeper on every
    // frame it is active.
    ImGui::InputTextWithHint("##filter_field", "*.pattern", &typed,
                             ImGuiInputTextFlags_CallbackAlways, keep_caret, &caret);
    ImGui::PopStyleVar();
    ImGui::PopFont();
    ImGui::PopID();

    // had_focus was read before the field ran, so keys that only just moved the focus into it are
    // not counted.
    const FilterEditorKeys keys{context.frame.pressed(Key::Escape),
                                context.frame.pressed(Key::Enter), had_focus};
    return filter_editor_result(keys, typed, editor_text, exclude);
}

}  // namespace moss
