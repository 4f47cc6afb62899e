// The folder picker's thread and its one-shot answer: the UI thread never waits for the picker.
#pragma once

#include <functional>
#include <future>
#include <optional>

#include "gui/mod.h"

namespace moss {

// Runs `dialog` on a detached thread named "folder_dialog" and hands its answer back through
// the future, then calls `wake` so that a frame takes it. The thread always answers: whatever the
// dialog throws becomes a cancel, and no dialog at all an unavailable picker. Ends the program
// when no thread can be made.
std::future<PickedFolder> start_folder_picker(FolderDialog dialog, std::function<void()> wake);

// The picker's answer once it is there, without waiting; none while the picker runs.
std::optional<PickedFolder> poll_folder_picker(std::future<PickedFolder>& picker);

}  // namespace moss
