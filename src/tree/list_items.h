// Rows of the flat folder and file list, and the two choices that shape it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scanner/scan_types.h"

namespace moss {

// Which size the views and the list measure.
enum class SizeMode : std::uint8_t { DiskSize = 0, FileSize = 1 };

// What the list lists.
enum class ListKind : std::uint8_t { Folders = 0, Files = 1 };

struct ListItem {
    std::string name;
    NodeIndex node = 0;
    std::uint64_t value = 0;
    bool is_dir = false;
    std::string path;

    bool operator==(const ListItem&) const = default;
};

// Largest value first; equal values keep their order.
std::vector<ListItem> sort_list_items_by_size(std::vector<ListItem> items);

}  // namespace moss
