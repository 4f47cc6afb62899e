#include "gui/history_open.h"

#include <cstdio>
#include <string>

namespace moss {

std::optional<HistoryManager> open_history(Toasts& toasts, const Translations& texts,
                                           const EnvLookup& env) {
    auto history = HistoryManager::open(env);
    if (history) {
        return std::move(*history);
    }
    const std::string reason = history.error().display();
    const std::string line = "Failed to open history: " + reason + "\n";
    std::fputs(line.c_str(), stderr);
    toasts.push_string(fill_placeholder(texts.text(Slot::history_open_failed), reason),
                       ToastKind::Error);
    return std::nullopt;
}

}  // namespace moss
