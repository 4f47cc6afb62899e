// Placeholder for the shared tab records until the tab model lands; removed then.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace moss {

struct Rect {
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;
    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
    bool operator==(const Rect&) const = default;
};

inline constexpr std::uint64_t OTHER_ITEM_ID = ~std::uint64_t{0};

struct TreemapItem {
    Rect rect;
    std::uint64_t id = 0;
    double size = 0;
    bool operator==(const TreemapItem&) const = default;
};

enum class FileCategory : std::uint8_t { All, Video, Audio, Images, Documents, Archives, Code };

}  // namespace moss
