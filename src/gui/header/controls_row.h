// How the header's right-hand controls share the row: the filters, the view switch, Rescan and
// History, hugging the row's right edge. While they fit they keep their own widths; where they
// do not, the filter chips give way first (shortened with "…"), then the view-switch segments
// (down to their widest label), then the filter editor's field. The breadcrumbs take only what
// is left of the row. No drawing here.
#pragma once

#include <cstdint>
#include <vector>

namespace moss {

inline constexpr float kIconSide = 32.0f;
inline constexpr float kSegmentWidth = 72.0f;
inline constexpr float kSegmentHeight = 28.0f;
inline constexpr float kSegmentGap = 4.0f;
inline constexpr float kGroupGap = 8.0f;
inline constexpr float kIconGap = 4.0f;
// Before each filter control.
inline constexpr float kFilterGap = 4.0f;
// Room kept on each side of a segment's label when the segments give way.
inline constexpr float kSegmentLabelRoom = 4.0f;

// One filter control as the row lays it out.
struct FilterSpace {
    enum class Kind : std::uint8_t { Chip, Editor, Add } kind = Kind::Add;
    float width = 0.0f;  // as wide as it wants to be
    float least = 0.0f;  // the narrowest it still shows what it is
};

struct ControlsRow {
    std::vector<float> filters;     // each filter control's width, in reading order
    float segment = kSegmentWidth;  // each view-switch segment's width
    float left = 0.0f;              // where the first control starts
    float width = 0.0f;             // all the controls, gaps included
};

// The controls of a row `row_width` wide from `row_left`; `segment_least` is the narrowest a
// segment may be. When even their least widths do not fit, they start at the row's left edge.
ControlsRow controls_row(const std::vector<FilterSpace>& filters, float segment_least,
                         float row_left, float row_width);

// Takes `excess` px from pieces of these widths, widest first: the widest shrink to a common
// width, none below its least. Returns the new widths; what the least widths cannot take stays.
std::vector<float> give_way_evenly(std::vector<float> widths, const std::vector<float>& least,
                                   float excess);

}  // namespace moss
