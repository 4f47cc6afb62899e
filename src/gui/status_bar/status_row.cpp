/*
 * Turns a tab's state into the status bar's texts in one pass, with no drawing. status_row first
 * picks the scan state. Only when the root is named and the current node lies in the tree does it
 * fill in the mode, counts, sizes, skipped count, date and duration, using the helpers in
 * status_texts.
 */
#include "gui/status_bar/status_row.h"

#include "gui/status_bar/status_texts.h"
#include "util/format.h"

namespace moss {

bool root_is_named(const Tree& tree) {
    return tree.contains(tree.root) && !tree[tree.root].name().empty();
}

StatusRow status_row(const TabState& tab, const Translations& texts) {
    StatusRow row;
    const bool named = root_is_named(tab.tree);
    // Scanning is checked before the named root, so rescanning a loaded tree still shows the
    // scanning state.
    if (tab.scanning) {
        row.state = StatusState::Scanning;
        row.state_text = texts.text(Slot::status_scanning);
    } else if (named) {
        row.state = StatusState::Ready;
        row.state_text = texts.text(Slot::status_ready);
    } else {
        // state keeps its Waiting default; only the text is set here.
        row.state_text = texts.text(Slot::status_waiting);
    }
    row.details = named && tab.tree.contains(tab.current_node);
    if (!row.details) {
        return row;
    }
    row.mode = scan_mode_text(tab.hdd_mode, tab.fs_info);
    row.mode_tooltip = texts.text(tab.hdd_mode ? Slot::hdd_mode_tooltip : Slot::ssd_mode_tooltip);
    row.mode_hint = scan_mode_hint(tab.fs_info);
    // The scanned folder's totals live in the first node, whatever the root index.
    const NodeRef totals = tab.tree[0];
    row.files =
        labelled_value(texts.text(Slot::files_label), format_count_grouped(totals.file_count()));
    row.folders =
        labelled_value(texts.text(Slot::folders_label), format_count_grouped(totals.dir_count()));
    row.size_value = format_size(totals.size());
    row.disk_size_value = format_size(totals.disk_size());
    // Shown only when folders were skipped; for example, 3 skipped folders give the label followed
    // by " 3".
    if (!tab.skipped.empty()) {
        row.excluded =
            labelled_value(texts.text(Slot::excluded_label), std::to_string(tab.skipped.size()));
    }
    if (tab.scan_time) {
        row.date = scan_date_text(texts.text(Slot::date_label), *tab.scan_time);
    }
    // This tests row.date rather than scan_time, so the duration is also dropped when the local
    // time could not be formatted.
    if (row.date) {
        if (std::optional<double> seconds =
                scan_duration(tab.loaded_duration, tab.scan_started, tab.scan_finished)) {
            row.duration = duration_text(texts.text(Slot::duration_label), *seconds);
        }
    }
    return row;
}

}  // namespace moss
