// Stands in for the window library in builds made without it (sanitizer runs of the core suites),
// so that the executable still links and its console mode works.
#include "main/run_gui.h"

namespace moss {

std::optional<std::string> run_gui(std::optional<std::string> initial_path) {
    (void)initial_path;
    return std::string("this build has no window support");
}

}  // namespace moss
