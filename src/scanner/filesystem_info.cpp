/*
 * Builds a volume's display text from its names, falling back to the upper-cased filesystem type.
 */
#include "scanner/filesystem_info.h"

#include "util/text_case.h"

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
    // Nothing known gives "/" alone; fs_type "ext4" with no names gives "EXT4 /".
    return name.empty() ? std::string("/") : name + " /";
}

std::string FilesystemInfo::fs_type_upper() const {
    return upper_case(fs_type);
}

}  // namespace moss
