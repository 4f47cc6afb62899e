// The desktop's folder picker: the portal's file chooser over D-Bus when the session has one,
// else zenity, else kdialog. Blocks the calling thread until the user answers.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace moss {

// How a picker ended.
struct PickerRun {
    enum class Outcome { Chosen, Cancelled, Unavailable };
    Outcome outcome = Outcome::Unavailable;
    std::filesystem::path folder;  // only for Chosen
};

// How long the session bus and then the portal may take to say that the portal's dialog is open;
// past it the portal counts as unavailable. The user's own time in the dialog is not bounded.
inline constexpr std::chrono::seconds kPortalOpenBound{5};

// The folder chosen, a cancel, or Unavailable when none of the three pickers could be started
// (or each of them failed). Each call tries the bus anew and leaves no thread or descriptor
// behind.
PickerRun pick_folder();

// Runs a picker program from its argument vector (searched on PATH, never through a shell), with
// no standard input and its errors discarded; it dies with the calling thread. Exit 0 with a
// path on standard output (only the final newline is stripped) is a choice, exit 1 a cancel;
// a program that cannot be started or ends otherwise is unavailable.
PickerRun run_picker_program(const std::vector<std::string>& argv);

}  // namespace moss
