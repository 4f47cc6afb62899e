// The scan history as the window opens it at start.
#pragma once

#include <optional>

#include "gui/toasts.h"
#include "history/history_manager.h"
#include "i18n/translations.h"

namespace moss {

// The history, or none for the whole run when it cannot be opened. Then the user is told once,
// with the reason: a line on standard error and an Error toast, since nothing else would show
// that no scan of this run is saved. The files on disk are left as they are.
std::optional<HistoryManager> open_history(Toasts& toasts, const Translations& texts,
                                           const EnvLookup& env = process_env);

}  // namespace moss
