#include "scanner/filesystem_info.h"

namespace moss {

std::string FilesystemInfo::volume_label() const {
    std::string name;
    if (volume_name && !volume_name->empty()) {
        name = *volume_name;
    } else if (device_name && !device_name->empty()) {
        name = *device_name;
    } else {
        // Filesystem type names are ASCII on this platform.
        name = fs_type;
        for (char& c : name) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    return name.empty() ? std::string("/") : name + " /";
}

}  // namespace moss
