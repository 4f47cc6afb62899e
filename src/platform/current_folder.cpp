/*
 * Returns the process's working folder, or an empty path when std::filesystem::current_path
 * reports an error.
 */
#include "platform/current_folder.h"

#include <system_error>

namespace moss {

std::filesystem::path current_folder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        return {};
    }
    return folder;
}

}  // namespace moss
