// What the filter controls ask of the shell, and the filter editor's key rule. No drawing here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "gui/actions.h"

namespace moss {

namespace filter_action {
struct BeginInput {
    bool exclude = false;
    friend bool operator==(const BeginInput&, const BeginInput&) = default;
};
struct Apply {
    std::string pattern;
    bool exclude = false;
    friend bool operator==(const Apply&, const Apply&) = default;
};
struct CancelInput {
    friend bool operator==(const CancelInput&, const CancelInput&) = default;
};
struct ClearInclude {
    friend bool operator==(const ClearInclude&, const ClearInclude&) = default;
};
struct ClearExclude {
    friend bool operator==(const ClearExclude&, const ClearExclude&) = default;
};
struct EditText {
    std::string text;
    friend bool operator==(const EditText&, const EditText&) = default;
};
}  // namespace filter_action

using FilterPopupAction =
    std::variant<filter_action::BeginInput, filter_action::Apply, filter_action::CancelInput,
                 filter_action::ClearInclude, filter_action::ClearExclude, filter_action::EditText>;

// The header's request for a filter request: the six variants map one to one, in order.
HeaderAction to_header_action(FilterPopupAction action);

// The keys of this frame as the editor sees them.
struct FilterEditorKeys {
    bool escape = false;
    bool enter = false;
    // The editor's field had the keyboard focus when the keys were pressed; keys meant for
    // another field (the history search, say) are not the editor's.
    bool field_had_focus = false;
};

// The editor's request after its field took this frame's input: Escape cancels; Enter applies a
// non-empty text and cancels an empty one; otherwise a changed text is sent back to the tab.
std::optional<FilterPopupAction> filter_editor_result(const FilterEditorKeys& keys,
                                                      const std::string& typed,
                                                      const std::string& tab_text, bool exclude);

// What the open editor's field does about the keyboard focus in a frame.
enum class FieldFocus : std::uint8_t {
    Keep,   // the field has it
    Take,   // ask for it; it lands in a later frame
    Wait,   // not now, but look again in the next frame
    Leave,  // a pointer button is held: its release brings the next frame
};

struct FieldFocusState {
    bool field_active = false;  // the field holds the keyboard focus
    bool other_active = false;  // another control or text field holds it
    bool pointer_down = false;
    bool covered = false;  // a dialog or a menu is open over the window
};

// The editor wants the keys while it is shown, but never takes them from a text field the user
// clicked, from a control still being pressed, or from a dialog or menu.
FieldFocus filter_field_focus(const FieldFocusState& state);

}  // namespace moss
