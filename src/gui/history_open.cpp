/*
 * Opens the scan history at start. A failure is reported at once on standard error and later, one
 * time only, in a toast.
 */
#include "gui/history_open.h"

#include <cstdio>

#include "i18n/translations.h"

namespace moss {

std::optional<HistoryManager> open_history(std::optional<std::string>& failure,
                                           const EnvLookup& env) {
    auto history = HistoryManager::open(env);
    if (history) {
        return std::move(*history);
    }
    failure = history.error().display();
    const std::string line = "Failed to open history: " + *failure + "\n";
    std::fputs(line.c_str(), stderr);
    return std::nullopt;
}

void announce_history_failure(App& app, bool first_frame, Frame& frame) {
    // Without a stored reason, or once the toast has been pushed, this returns at once, so the
    // toast appears only once per run.
    if (!app.history_failure || app.history_failure_told) {
        return;
    }
    if (first_frame) {
        frame.repaint.request_now();
        return;
    }
    const Translations& texts = current_translations(app.language);
    // The failure reason fills the placeholder of the translated message.
    app.toasts.push_string(
        fill_placeholder(texts.text(Slot::history_open_failed), *app.history_failure),
        ToastKind::Error);
    app.history_failure_told = true;
}

}  // namespace moss
