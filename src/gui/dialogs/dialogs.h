// The rename dialog and the confirmation dialog, built from their parts. Both are shown anew each
// frame while their question is open and keep no state; views.h declares the two entry points.
#pragma once

#include <string>
#include <string_view>

#include "gui/dialog_types.h"
#include "i18n/translations.h"

namespace moss {

struct Frame;

inline constexpr std::string_view kRenameTitle = "Переименовать";
inline constexpr std::string_view kRenameLabel = "Имя:";
inline constexpr float kRenameDialogWidth = 400.0f;
inline constexpr float kRenameFieldWidth = 280.0f;
inline constexpr float kConfirmDialogWidth = 350.0f;

// The rename dialog's content: the name row, then the buttons. A confirmation (Enter or OK) of a
// name that `rename_name_problem` refuses leaves the result Undecided; the reason shows under the
// field for as long as the name stays unusable.
DialogResult rename_dialog_body(const Translations& texts, Frame& frame, std::string& name,
                                RenameField field);
// "Имя:" and the field, focused whenever it is not already being edited. Confirmed on Enter.
// The field has a 1-px outline in the theme's border colour: its fill may be the dialog's.
DialogResult rename_name_row(Frame& frame, std::string& name, RenameField field);
DialogResult rename_dialog_buttons(const Translations& texts);

DialogResult confirm_modal_body(const Translations& texts, std::string_view message,
                                std::string_view confirm_label, ConfirmStyle style);
DialogResult confirm_modal_buttons(const Translations& texts, std::string_view confirm_label,
                                   ConfirmStyle style);

// A later decision of the frame replaces an earlier one.
inline DialogResult later_decision(DialogResult earlier, DialogResult later) {
    return later == DialogResult::Undecided ? earlier : later;
}

}  // namespace moss
