// The window mode's entry point, filled in by the window library.
#pragma once

#include <optional>
#include <string>

namespace moss {

// Opens the window and runs its event loop until it is closed. Returns the shell's error text when
// the window cannot be shown (no display, no OpenGL context); main prints it and exits with 1.
std::optional<std::string> run_gui(std::optional<std::string> initial_path);

}  // namespace moss
