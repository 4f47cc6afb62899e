/*
 * Brings folders into tabs from three sources: the folder picker's answer, a drop onto the window
 * and the start folder. Each source ends in start_scan on a TabState, but each checks first in its
 * own way. The picker's folder goes to the tab that choose_tab_for_result picks. A drop goes to
 * the active tab only after folder_trouble finds nothing. The start folder's trouble is kept in
 * app.start_folder_error, and announce_start_folder_error, called each frame, turns it into a
 * toast on a frame after the first.
 */
#include "gui/intake.h"

#include "gui/folder_picker.h"
#include "gui/scan_finish.h"
#include "i18n/translations.h"
#include "platform/folder_check.h"
#include "platform/system_path.h"

namespace moss {
namespace {

// The one spelling of an incoming folder, so that a relative or slash-ended path names the same
// folder in the tab, in the history and in the drop check.
std::filesystem::path incoming_folder(const std::filesystem::path& folder) {
    return system_folder_path(folder);
}

}  // namespace

void take_picked_folder(App& app, const Frame& frame) {
    if (!app.folder_picker) {
        return;
    }
    std::optional<PickedFolder> answer = poll_folder_picker(*app.folder_picker);
    if (!answer) {
        return;
    }
    // Reset as soon as an answer arrives, so later frames return at the first check until a picker
    // is set again.
    app.folder_picker.reset();
    switch (answer->outcome) {
        case PickerRun::Outcome::Chosen:
            receive_picked_folder(app, std::move(answer->folder), frame);
            break;
        case PickerRun::Outcome::Cancelled:
            break;
        case PickerRun::Outcome::Unavailable:
            // Without a word the button would seem dead; say how else a folder comes in.
            app.toasts.push(current_translations(app.language).text(Slot::no_folder_picker),
                            ToastKind::Error);
            break;
    }
}

void receive_picked_folder(App& app, std::filesystem::path folder, const Frame& frame) {
    // A picked folder always counts as detected SSD; a drive mode chosen by hand is kept and sets
    // hdd_mode below.
    app.detected_drive = DriveType::SSD;
    if (!app.drive_mode_manual) {
        app.drive_mode = DriveType::SSD;
    }
    const TabChoice choice = choose_tab_for_result(app.tabs, app.active_tab, frame.now);
    TabState& tab = app.tabs[choice.index];
    tab.hdd_mode = app.drive_mode == DriveType::HDD;
    tab.start_scan(incoming_folder(folder), frame.now, frame.wall_now);
    app.toasts.push(tab.hdd_mode ? "Используется HDD режим (выбран вручную)"
                                 : "Определён SSD — быстрое сканирование",
                    ToastKind::Info);
}

void take_dropped_folder(App& app, const Frame& frame) {
    // Only the first dropped path is taken; an empty list or an empty first path does nothing.
    if (frame.dropped_paths.empty() || frame.dropped_paths.front().empty()) {
        return;
    }
    const std::filesystem::path folder = incoming_folder(frame.dropped_paths.front());
    if (const std::optional<FolderTrouble> trouble = folder_trouble(folder)) {
        // A path that names nothing returns quietly; any other trouble becomes an Error toast
        // carrying its message.
        if (!trouble->not_there) {
            app.toasts.push_string(fill_placeholder(kScanFailed, trouble->message),
                                   ToastKind::Error);
        }
        return;
    }
    TabState& tab = app.active();
    // Both sides use the same spelling, so a relative or slash-ended root still matches and the
    // running scan is not restarted.
    if (tab.scanning && tab.root_path && incoming_folder(*tab.root_path) == folder) {
        return;
    }
    tab.hdd_mode = app.drive_mode == DriveType::HDD;
    tab.start_scan(folder, frame.now, frame.wall_now);
}

void receive_start_folder(App& app, std::filesystem::path folder, Instant now, WallTime wall_now) {
    if (const std::optional<FolderTrouble> trouble = folder_trouble(folder)) {
        app.start_folder_error = trouble->message;
        return;
    }
    app.active().start_scan(std::move(folder), now, wall_now);
}

void announce_start_folder_error(App& app, bool first_frame, Frame& frame) {
    if (!app.start_folder_error) {
        return;
    }
    // On the first frame the error is kept and a repaint is asked for, so the toast is pushed on a
    // later call.
    if (first_frame) {
        frame.repaint.request_now();
        return;
    }
    app.toasts.push_string(fill_placeholder(kScanFailed, *app.start_folder_error),
                           ToastKind::Error);
    app.start_folder_error.reset();
}

}  // namespace moss
