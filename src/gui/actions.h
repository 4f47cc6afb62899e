// The requests that the tab strip, the header, the welcome page and the history overlay leave for
// the frame update, which carries each out after the drawing that produced it. A frame holds at
// most one of each kind; a later write replaces an earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "config/config.h"
#include "gui/tab_records.h"
#include "i18n/language.h"
#include "scanner/scan_types.h"

namespace moss {

// One request from the header. `value` names which one, and a default-made action holds NavigateTo
// to node 0, the first alternative of the variant.
struct HeaderAction {
    // Only a folder of the tab's tree is entered; the zoom and the hover are kept.
    struct NavigateTo {
        NodeIndex node = 0;
        bool operator==(const NavigateTo&) const = default;
    };
    struct SetViewMode {
        ViewMode mode{};
        bool operator==(const SetViewMode&) const = default;
    };
    struct Rescan {
        bool operator==(const Rescan&) const = default;
    };
    struct ToggleHistory {
        bool operator==(const ToggleHistory&) const = default;
    };
    // Starts the text input for one of the two filters; `exclude` picks the exclude filter over
    // the include one.
    struct BeginFilterInput {
        bool exclude = false;
        bool operator==(const BeginFilterInput&) const = default;
    };
    // Carries the finished pattern together with the flag for the filter it was typed for.
    struct ApplyFilter {
        std::string pattern;
        bool exclude = false;
        bool operator==(const ApplyFilter&) const = default;
    };
    struct CancelFilterInput {
        bool operator==(const CancelFilterInput&) const = default;
    };
    struct ClearIncludeFilter {
        bool operator==(const ClearIncludeFilter&) const = default;
    };
    struct ClearExcludeFilter {
        bool operator==(const ClearExcludeFilter&) const = default;
    };
    // The input's current text, written while the pattern is still being typed.
    struct EditFilterText {
        std::string text;
        bool operator==(const EditFilterText&) const = default;
    };

    std::variant<NavigateTo, SetViewMode, Rescan, ToggleHistory, BeginFilterInput, ApplyFilter,
                 CancelFilterInput, ClearIncludeFilter, ClearExcludeFilter, EditFilterText>
        value;
    // Two actions compare equal only when they hold the same alternative with equal fields, as
    // std::variant's == gives; the same holds for the three action types below.
    bool operator==(const HeaderAction&) const = default;
};

// Requests from the welcome page and its drive type modal. apply_welcome_action carries them out
// after the page is drawn, and show_drive_type_confirmation writes ModeSelected once the change is
// confirmed.
struct WelcomeAction {
    struct OpenFolder {
        bool operator==(const OpenFolder&) const = default;
    };
    struct ModeSelected {
        // The mode chosen in the confirmed change; SSD when the action is default-made.
        DriveType mode = DriveType::SSD;
        bool operator==(const ModeSelected&) const = default;
    };
    struct ShowHistory {
        bool operator==(const ShowHistory&) const = default;
    };
    // The id of a history entry, handed as it is to load_scan_from_history.
    struct LoadHistory {
        std::string id;
        bool operator==(const LoadHistory&) const = default;
    };

    std::variant<OpenFolder, ModeSelected, ShowHistory, LoadHistory> value;
    bool operator==(const WelcomeAction&) const = default;
};

// Requests from the history overlay; Load and RequestDelete name their entry by its id.
struct HistoryPanelAction {
    struct Close {
        bool operator==(const Close&) const = default;
    };
    struct Load {
        std::string id;
        bool operator==(const Load&) const = default;
    };
    struct RequestDelete {
        std::string id;
        bool operator==(const RequestDelete&) const = default;
    };
    struct RequestClear {
        bool operator==(const RequestClear&) const = default;
    };

    std::variant<Close, Load, RequestDelete, RequestClear> value;
    bool operator==(const HistoryPanelAction&) const = default;
};

// Requests from the tab strip; SelectTab and CloseTab give the position of the tab in the list of
// tabs.
struct TabBarAction {
    struct SelectTab {
        std::size_t index = 0;
        bool operator==(const SelectTab&) const = default;
    };
    struct CloseTab {
        std::size_t index = 0;
        bool operator==(const CloseTab&) const = default;
    };
    struct NewTab {
        bool operator==(const NewTab&) const = default;
    };
    struct SetTheme {
        // System when the action is default-made.
        Theme theme = Theme::System;
        bool operator==(const SetTheme&) const = default;
    };
    struct SetLanguage {
        Language language = Language::English;
        bool operator==(const SetLanguage&) const = default;
    };

    std::variant<SelectTab, CloseTab, NewTab, SetTheme, SetLanguage> value;
    bool operator==(const TabBarAction&) const = default;
};

}  // namespace moss
