#include "platform/gui/trash.h"

#include <gio/gio.h>

namespace moss {

Result<void, std::string> move_to_trash(const std::filesystem::path& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    // g_file_trash fails rather than falling back to a delete when no trash folder can be had.
    const gboolean moved = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (!moved) {
        std::string text = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        return Unexpected(std::move(text));
    }
    return {};
}

}  // namespace moss
