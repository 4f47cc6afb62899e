// Names of the interface text slots. Every language table holds one text per slot, and the
// numbers are fixed: code that computes a slot (a theme name is `theme_light` + the theme's value)
// relies on this order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace moss {

// Each enumerator's value is its index into Translations::texts. Tables are filled by slot name
// through texts_by_slot, so a new slot only needs a text in every table. Reordering existing slots
// is different: it changes nothing the compiler checks, but silently breaks any slot reached by
// adding an offset to another.
enum class Slot : std::uint8_t {
    // Values start at 0 and run without gaps, which the static_assert below and the per-index fill
    // in texts_by_slot both rely on.
    status_scanning,                // 0
    status_ready,                   // 1
    status_waiting,                 // 2
    files_label,                    // 3
    folders_label,                  // 4
    size_label,                     // 5
    date_label,                     // 6
    time_label,                     // 7
    duration_label,                 // 8
    app_tagline,                    // 9
    drop_folder_hint,               // 10
    select_folder,                  // 11
    scan_history,                   // 12
    show_all,                       // 13
    new_tab,                        // 14
    add_filter,                     // 15
    history_button,                 // 16
    rescan_button,                  // 17
    select_language,                // 18
    new_tab_shortcut,               // 19
    copy_path,                      // 20
    reveal_in,                      // 21
    rename_action,                  // 22
    delete_action,                  // 23
    file_manager_finder,            // 24
    file_manager_explorer,          // 25
    file_manager_files,             // 26
    search_hint,                    // 27
    history_empty,                  // 28
    clear_history,                  // 29
    group_today,                    // 30
    group_yesterday,                // 31
    group_this_week,                // 32
    group_earlier,                  // 33
    delete_permanently_title,       // 34
    move_to_trash_title,            // 35
    delete_permanently_message,     // 36
    move_to_trash_message,          // 37
    cancel_button,                  // 38
    delete_button,                  // 39
    move_to_trash_button,           // 40
    rename_title,                   // 41
    name_label,                     // 42
    rename_button,                  // 43
    delete_from_history_title,      // 44
    delete_from_history_message,    // 45
    clear_history_confirm_title,    // 46
    clear_history_confirm_message,  // 47
    clear_button,                   // 48
    other_label,                    // 49
    other_files,                    // 50
    n_files,                        // 51
    click_to_expand,                // 52
    scanning_ellipsis,              // 53
    error_message,                  // 54
    click_to_navigate,              // 55
    click_to_go_back,               // 56
    group_files,                    // 57
    size_on_disk_label,             // 58
    excluded_label,                 // 59
    skipped_folders,                // 60
    file_size,                      // 61
    disk_size,                      // 62
    file_size_help,                 // 63
    file_size_analogy,              // 64
    disk_size_help,                 // 65
    disk_size_analogy,              // 66
    legend_title,                   // 67
    double_click_to_navigate,       // 68
    list_folders,                   // 69
    list_files,                     // 70
    no_folders,                     // 71
    no_files,                       // 72
    kind_folder,                    // 73
    kind_file,                      // 74
    // These three must stay adjacent and in this order. Moving one would show the wrong theme name
    // with no build error, since nothing checks the offset arithmetic.
    theme_light,                    // 75
    theme_dark,                     // 76
    theme_system,                   // 77
    theme_switch_tooltip,           // 78
    loaded_from_history,            // 79
    deleted_from_history,           // 80
    history_cleared,                // 81
    failed_to_load,                 // 82
    failed_to_delete,               // 83
    failed_to_clear,                // 84
    detected_ssd,                   // 85
    detected_hdd,                   // 86
    selected_ssd_mode,              // 87
    selected_hdd_mode,              // 88
    rescanning,                     // 89
    theme_changed,                  // 90
    scan_complete,                  // 91
    today_at,                       // 92
    yesterday_at,                   // 93
    days_ago,                       // 94
    ago_word,                       // 95
    change_drive_type_title,        // 96
    change_drive_type_message,      // 97
    change_button,                  // 98
    ssd_label,                      // 99
    hdd_label,                      // 100
    ssd_description,                // 101
    ssd_advice,                     // 102
    hdd_description,                // 103
    hdd_advice,                     // 104
    ssd_mode_tooltip,               // 105
    hdd_mode_tooltip,               // 106
    disk_filesystem,                // 107
    include_filter,                 // 108
    exclude_filter,                 // 109
    language_label,                 // 110
    language_auto,                  // 111
    history_open_failed,            // 112
    no_folder_picker,               // 113
    history_unreadable,             // 114
    history_unreadable_note,        // 115
    // This is the last enumerator. The static_assert below names it, so a slot appended after it
    // must take its place in that assert.
    font_texture_refused,           // 116
};

// This is the length of every language's text array. It is kept equal to the enumerator count by
// hand, because C++ gives no count of an enum's values.
inline constexpr std::size_t kSlotCount = 117;

// If a slot is appended and kSlotCount is raised but this name is not moved, the assert fails. If
// kSlotCount is not raised, the assert still passes, but texts_by_slot refuses the new slot's
// index as out of range at compile time. Example: 117 enumerators end at value 116, and 116 + 1 ==
// 117.
static_assert(static_cast<std::size_t>(Slot::font_texture_refused) + 1 == kSlotCount,
              "Every slot needs a name");

// The enum's underlying value is used as the array index with no range check. Callers must pass a
// named enumerator or a value below kSlotCount, because Translations::text indexes with it
// directly.
constexpr std::size_t slot_index(Slot slot) {
    return static_cast<std::size_t>(slot);
}

}  // namespace moss
