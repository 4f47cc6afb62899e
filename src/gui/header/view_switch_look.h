// The look of one segment of the header's view switch. No drawing here.
#pragma once

#include <optional>

#include "gui/color.h"
#include "gui/palette.h"

namespace moss {

// Each premultiplied channel c becomes min(255, c × 0.5 + 0.5), truncated.
Color32 half_opacity(Color32 color);

struct SegmentLook {
    std::optional<Color32> fill;
    Color32 label;
    friend bool operator==(const SegmentLook&, const SegmentLook&) = default;
};

// While scanning every segment is dimmed; otherwise the current one is filled with the accent and
// a hovered other one with the raised surface.
SegmentLook segment_look(const Palette& palette, bool scanning, bool current, bool hovered);

}  // namespace moss
