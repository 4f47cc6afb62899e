#include "gui/header/filter_actions.h"

namespace moss {

std::optional<FilterPopupAction> filter_editor_result(const FilterEditorKeys& keys,
                                                      const std::string& typed,
                                                      const std::string& tab_text, bool exclude) {
    if (keys.field_had_focus && keys.escape) {
        return filter_action::CancelInput{};
    }
    if (keys.field_had_focus && keys.enter) {
        if (typed.empty()) {
            return filter_action::CancelInput{};
        }
        return filter_action::Apply{typed, exclude};
    }
    if (typed != tab_text) {
        return filter_action::EditText{typed};
    }
    return std::nullopt;
}

}  // namespace moss
