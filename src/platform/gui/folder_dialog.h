// The desktop's folder picker: the portal's file chooser over D-Bus when the session has one,
// else zenity, else kdialog. Blocks the calling thread until the user answers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace moss {

// The chosen folder; none when the user cancelled, a picker failed or there is no picker.
std::optional<std::filesystem::path> pick_folder();

// How one picker program ended.
struct PickerRun {
    enum class Outcome { Chosen, Cancelled, Unavailable };
    Outcome outcome = Outcome::Unavailable;
    std::filesystem::path folder;  // only for Chosen
};

// Runs a picker program from its argument vector (searched on PATH, never through a shell), with
// no standard input and its errors discarded; it dies with the calling thread. Exit 0 with a
// path on standard output (only the final newline is stripped) is a choice, exit 1 a cancel;
// a program that cannot be started or ends otherwise is unavailable.
PickerRun run_picker_program(const std::vector<std::string>& argv);

}  // namespace moss
