// The scan history as the window opens it at start, and the word to the user when it cannot.
#pragma once

#include <optional>
#include <string>

#include "gui/mod.h"

namespace moss {

// The history, or none for the whole run when it cannot be opened: then standard error gets a
// line with the reason, and `failure` holds the reason for `announce_history_failure`. The files
// on disk are left as they are.
std::optional<HistoryManager> open_history(std::optional<std::string>& failure,
                                           const EnvLookup& env = process_env);

// Shows the reason in an Error toast, since nothing else would show that no scan of this run is
// saved. The toast waits for the frame after the first, which is asked for: the first frame may
// take long, and the toast's five seconds should not run out before the window shows anything.
void announce_history_failure(App& app, bool first_frame, Frame& frame);

}  // namespace moss
