/*
 * Maps the filter controls' results onto header requests and decides the filter editor's outcomes
 * as plain functions. filters.cpp calls filter_editor_result and filter_field_focus each frame
 * while the editor is shown, and to_header_action converts whatever a control returns into the
 * header's action type.
 */
#include "gui/header/filter_actions.h"

namespace moss {

HeaderAction to_header_action(FilterPopupAction action) {
    using H = HeaderAction;
    // Map has one overload per FilterPopupAction alternative, so std::visit picks the right one,
    // and the string payloads are moved out of the consumed action.
    struct Map {
        H operator()(filter_action::BeginInput a) const {
            return H{H::BeginFilterInput{a.exclude}};
        }
        H operator()(filter_action::Apply a) const {
            return H{H::ApplyFilter{std::move(a.pattern), a.exclude}};
        }
        H operator()(filter_action::CancelInput) const { return H{H::CancelFilterInput{}}; }
        H operator()(filter_action::ClearInclude) const { return H{H::ClearIncludeFilter{}}; }
        H operator()(filter_action::ClearExclude) const { return H{H::ClearExcludeFilter{}}; }
        H operator()(filter_action::EditText a) const {
            return H{H::EditFilterText{std::move(a.text)}};
        }
    };
    return std::visit(Map{}, std::move(action));
}

std::optional<FilterPopupAction> filter_editor_result(const FilterEditorKeys& keys,
                                                      const std::string& typed,
                                                      const std::string& tab_text, bool exclude) {
    // Escape is checked before Enter, so both in one frame cancel; keys count only when the field
    // already had the focus.
    if (keys.field_had_focus && keys.escape) {
        return filter_action::CancelInput{};
    }
    if (keys.field_had_focus && keys.enter) {
        if (typed.empty()) {
            return filter_action::CancelInput{};
        }
        return filter_action::Apply{typed, exclude};
    }
    // A text change is reported only when no key decided the frame; an unchanged text yields
    // nothing.
    if (typed != tab_text) {
        return filter_action::EditText{typed};
    }
    return std::nullopt;
}

FieldFocus filter_field_focus(const FieldFocusState& state) {
    // An active field always keeps the focus. Otherwise a held pointer means leave. The focus is
    // taken only when no other item is active and nothing covers the window, and any other case
    // waits.
    if (state.field_active) {
        return FieldFocus::Keep;
    }
    if (state.pointer_down) {
        return FieldFocus::Leave;
    }
    if (!state.other_active && !state.covered) {
        return FieldFocus::Take;
    }
    return FieldFocus::Wait;
}

}  // namespace moss
