#include "gui/folder_picker.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/thread_name.h"

namespace moss {

std::future<PickedFolder> start_folder_picker(FolderDialog dialog, std::function<void()> wake) {
    std::promise<PickedFolder> promise;
    std::future<PickedFolder> answer = promise.get_future();
    try {
        std::thread([promise = std::move(promise), dialog = std::move(dialog),
                     wake = std::move(wake)]() mutable {
            name_current_thread("folder_dialog");
            // No dialog at all is no picker; one that throws is taken as a cancel.
            PickedFolder folder;
            try {
                if (dialog) {
                    folder = dialog();
                }
            } catch (...) {
                folder = PickedFolder{PickerRun::Outcome::Cancelled, {}};
            }
            // The receiving end may be gone (the window closed): the answer is then dropped.
            promise.set_value(std::move(folder));
            if (wake) {
                wake();
            }
        }).detach();
    } catch (const std::system_error&) {
        std::fputs("Failed to spawn thread\n", stderr);
        std::abort();
    }
    return answer;
}

std::optional<PickedFolder> poll_folder_picker(std::future<PickedFolder>& picker) {
    if (picker.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return std::nullopt;
    }
    return picker.get();
}

}  // namespace moss
