// Everything the status bar shows for a tab, as texts. No drawing here.
#pragma once

#include <optional>
#include <string>

#include "gui/state.h"
#include "i18n/translations.h"

namespace moss {

enum class StatusState { Scanning, Ready, Waiting };

struct StatusRow {
    StatusState state = StatusState::Waiting;
    std::string state_text;  // without the scanning dots
    // The rest of the row is shown only for a named root and a current folder inside the tree.
    bool details = false;
    std::string mode;
    std::string mode_tooltip;
    std::optional<std::string> mode_hint;  // fills the tooltip's second line
    std::string files;
    std::string folders;
    std::string size_value;
    std::string disk_size_value;
    std::optional<std::string> excluded;  // only with folders not entered
    std::optional<std::string> date;
    std::optional<std::string> duration;  // only after a date
};

// True when the root index lies inside the tree and its node has a name.
bool root_is_named(const Tree& tree);

StatusRow status_row(const TabState& tab, const Translations& texts);

}  // namespace moss
