// The program's whole run after the command line has been read: option parsing, the choice of
// console or window mode, and the exit code.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace moss {

// The window mode's runner (run_gui in the executable): the start folder in, an error text out.
using GuiRunner = std::optional<std::string> (*)(std::optional<std::string>);

// `argv` is the whole command line, the program itself first. Returns the process exit code:
// 0 after a run, 1 for a missing or unusable path or a failed window, 2 for an option error.
int program_main(std::span<const std::string> argv, GuiRunner run_gui);

}  // namespace moss
