/*
 * Turns the end of the active tab's scan into a toast and a history record. The duration is
 * measured from the tab's start and finish instants. The report checks that a scan has just ended,
 * then shows either the root's error or the totals, and finally hands the tree to the history
 * store. A failed save is reported both on standard error and in a toast.
 */
#include "gui/scan_finish.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "i18n/translations.h"
#include "util/format.h"

namespace moss {

double scan_duration_seconds(const TabState& tab) {
    if (!tab.scan_started || !tab.scan_finished || *tab.scan_finished < *tab.scan_started) {
        return 0.0;
    }
    return std::chrono::duration<double>(*tab.scan_finished - *tab.scan_started).count();
}

void report_finished_scan(App& app, bool was_scanning) {
    TabState& tab = app.active();
    // Only the change from scanning to not scanning during this frame triggers the report, so it
    // fires once per scan.
    if (!was_scanning || tab.scanning) {
        return;
    }
    const std::optional<NodeRef> root = tab.tree.root_node();
    if (!root || root->name().empty()) {
        return;
    }
    if (root->state() == NodeState::Kind::Error) {
        app.toasts.push_string(fill_placeholder(kScanFailed, root->error_message()),
                               ToastKind::Error);
        return;
    }
    std::string message = "Сканирование завершено: {} файлов, {} папок ({})";
    // The three calls fill the message's three {} in turn: the file count, then the folder count,
    // then the formatted total size.
    message = fill_placeholder(message, std::to_string(tab.tree.total_files()));
    message = fill_placeholder(message, std::to_string(tab.tree.total_dirs()));
    message = fill_placeholder(message, format_size(tab.tree.total_size()));
    app.toasts.push_string(std::move(message), ToastKind::Success);
    // Without a root path or an open history store, the totals toast is all that happens.
    if (!tab.root_path || !app.history) {
        return;
    }
    // The tab keeps its tree: the history writes from it directly.
    const auto saved = app.history->add_scan(*tab.root_path, tab.tree, tab.skipped, tab.fs_info,
                                             tab.hdd_mode ? DriveType::HDD : DriveType::SSD,
                                             scan_duration_seconds(tab));
    if (!saved) {
        const std::string reason = saved.error().display();
        const std::string line = "Failed to save to history: " + reason + "\n";
        std::fputs(line.c_str(), stderr);
        // Whoever looks only at the window would otherwise expect the scan in the history.
        app.toasts.push_string(fill_placeholder(kSaveFailed, reason), ToastKind::Error);
    }
}

}  // namespace moss
