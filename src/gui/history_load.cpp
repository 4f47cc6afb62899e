#include "gui/history_load.h"

#include <string>

#include "gui/tabs.h"
#include "util/folder_path.h"

namespace moss {

namespace {

Result<SavedScan, HistoryError> read_entry(const HistoryManager& history, std::string_view id) {
    if (history.find_entry(id) == nullptr) {
        return Unexpected(HistoryError::not_found(std::string(id)));
    }
    return history.load_scan(id);
}

}  // namespace

void load_scan_from_history(std::vector<TabState>& tabs, std::size_t& active_tab,
                            const std::optional<HistoryManager>& history, Toasts& toasts,
                            std::string_view id, Instant now) {
    if (!history) {
        return;
    }
    Result<SavedScan, HistoryError> read = read_entry(*history, id);
    if (!read) {
        toasts.push_string("Не удалось загрузить: " + read.error().display(), ToastKind::Error);
        return;
    }
    SavedScan saved = std::move(read).value();

    const TabChoice choice = choose_tab_for_result(tabs, active_tab, now);
    TabState& tab = tabs[choice.index];
    // Whichever tab receives the result, nothing of what it held before may survive: node ids
    // of the old tree, its navigation and its duration would all describe the wrong scan.
    tab.clear_result(now);
    tab.tree = std::move(saved.tree);
    tab.current_node = tab.tree.root;
    tab.root_path = strip_trailing_separators(saved.root_path);
    tab.skipped = std::move(saved.skipped);
    tab.fs_info = std::move(saved.fs_info);
    tab.scan_time = saved.scan_time;
    if (saved.scan_duration > 0.0) {
        tab.loaded_duration = saved.scan_duration;
    }
    if (saved.drive_type) {
        tab.hdd_mode = *saved.drive_type == DriveType::HDD;
    }
    tab.scanning = false;
    tab.relayout_due = true;
    tab.dirty = true;
    toasts.push("Загружено из истории", ToastKind::Success);
}

}  // namespace moss
