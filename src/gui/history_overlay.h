// The history overlay's host and the history confirmations. The two entry points,
// `show_history_overlay` and `show_history_confirmations`, are declared in views.h; the rows
// inside the strip come from the history panel.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gui/actions.h"

namespace moss {

struct App;
struct Frame;

inline constexpr float kHistoryFooterHeight = 56.0f;

inline constexpr std::string_view kDeleteEntryTitle = "Удалить из истории?";
inline constexpr std::string_view kDeleteEntryMessage = "{}\nСохранённые данные будут удалены.";
inline constexpr std::string_view kDeleteEntryConfirm = "Удалить";
inline constexpr std::string_view kUnknownEntryName = "запись";
inline constexpr std::string_view kClearTitle = "Очистить историю?";
inline constexpr std::string_view kClearMessage =
    "Все сохранённые результаты сканирований будут удалены.\nЭто действие нельзя отменить.";
inline constexpr std::string_view kClearConfirm = "Очистить";
inline constexpr std::string_view kEntryDeleted = "Запись удалена из истории";
inline constexpr std::string_view kDeleteFailed = "Не удалось удалить: {}";
inline constexpr std::string_view kHistoryCleared = "История очищена";
inline constexpr std::string_view kClearFailed = "Не удалось очистить: {}";

// Carries out the panel's request of this frame.
void apply_history_panel_action(App& app, const HistoryPanelAction& action, const Frame& frame);

// Why the history cannot be read: it is off for the run, or its index failed to read when it was
// last changed. None while it reads.
std::optional<std::string> history_unreadable_reason(const App& app);

// The name the delete confirmation shows for an entry id: its root path, or "запись".
std::string history_entry_name(const App& app, std::string_view id);

}  // namespace moss
