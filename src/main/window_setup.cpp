#include "main/run_gui.h"

namespace moss {

std::optional<std::string> run_gui(std::optional<std::string> initial_path) {
    (void)initial_path;
    return std::string("the window is not built yet");
}

}  // namespace moss
