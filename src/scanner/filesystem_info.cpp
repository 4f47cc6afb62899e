#include "scanner/filesystem_info.h"

namespace moss {

std::string FilesystemInfo::volume_label() const {
    std::string name;
    if (volume_name && !volume_name->empty()) {
        name = *volume_name;
    } else if (device_name && !device_name->empty()) {
        name = *device_name;
    } else {
        name = fs_type_upper();
    }
    return name.empty() ? std::string("/") : name + " /";
}

std::string FilesystemInfo::fs_type_upper() const {
    // Filesystem type names are ASCII on this platform.
    std::string upper = fs_type;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace moss
