/*
 * Lays out the header's right-hand controls by width arithmetic alone. controls_row starts from
 * each filter's wanted width and the full segment width, measures how far the row overflows, then
 * takes that excess away in stages: chips shrink together through give_way_evenly, then the three
 * view-switch segments shrink equally, then editor fields shrink one by one in reading order. Each
 * stage subtracts only what it really took, so the next stage sees what remains. The final width
 * is recomputed from the widths that result, and the left edge is clamped so an overflowing row
 * begins at row_left.
 */
#include "gui/header/controls_row.h"

#include <algorithm>
#include <functional>

namespace moss {
namespace {

// Right of the filters: a gap, the view switch, a gap, Rescan, a gap and History.
float fixed_width(float segment) {
    // With full segments of 72 px this is 8 + 216 + 8 + 8 + 32 + 4 + 32 = 308 px.
    return kGroupGap + 3 * segment + 2 * kSegmentGap + kGroupGap + kIconSide + kIconGap + kIconSide;
}

float total_width(const std::vector<float>& filters, float segment) {
    float width = fixed_width(segment);
    for (const float filter : filters) {
        // Every filter brings its own leading gap, so filters of 100 and 24 px add 4 + 100 + 4 +
        // 24 = 132 px.
        width += kFilterGap + filter;
    }
    return width;
}

}  // namespace

std::vector<float> give_way_evenly(std::vector<float> widths, const std::vector<float>& least,
                                   float excess) {
    // A zero, negative or NaN excess fails this test, and the widths come back unchanged.
    if (!(excess > 0.0f)) {
        return widths;
    }
    std::vector<float> floor(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A floor is never above its width, and a piece with no least entry may shrink to 0.
        floor[i] = i < least.size() ? std::min(least[i], widths[i]) : 0.0f;
    }
    // What a common width `cap` takes from the pieces.
    auto taken_at = [&](float cap) {
        float taken = 0.0f;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            // A piece narrower than the cap gives nothing; a piece already at its floor gives its
            // whole width minus that floor.
            taken += widths[i] - std::clamp(cap, floor[i], widths[i]);
        }
        return taken;
    };
    // What is taken grows linearly between these levels as the cap comes down.
    std::vector<float> levels = widths;
    levels.insert(levels.end(), floor.begin(), floor.end());
    // All widths and floors, sorted widest first, are the breakpoints where taken_at changes
    // slope, and taken_at never decreases as the cap falls.
    std::sort(levels.begin(), levels.end(), std::greater<>());
    // If no level takes enough, the loop never breaks, and the lowest level leaves every piece at
    // its floor.
    float cap = levels.empty() ? 0.0f : levels.back();
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const float before = taken_at(levels[k - 1]);
        const float after = taken_at(levels[k]);
        // At this point before is below excess, or an earlier level would have broken, so after -
        // before is never zero.
        if (after >= excess) {
            cap =
                levels[k - 1] - (levels[k - 1] - levels[k]) * (excess - before) / (after - before);
            break;
        }
    }
    for (std::size_t i = 0; i < widths.size(); ++i) {
        widths[i] = std::clamp(cap, floor[i], widths[i]);
    }
    return widths;
}

ControlsRow controls_row(const std::vector<FilterSpace>& filters, float segment_least,
                         float row_left, float row_width) {
    ControlsRow row;
    for (const FilterSpace& filter : filters) {
        row.filters.push_back(filter.width);
    }
    // The first measurement uses each filter's wanted width and the default full segment width.
    float excess = total_width(row.filters, row.segment) - row_width;
    if (excess > 0.0f) {
        // Only chips take part here, and their indexes are kept so the shortened widths can be
        // written back to the right places.
        std::vector<std::size_t> chips;
        std::vector<float> widths;
        std::vector<float> least;
        for (std::size_t i = 0; i < filters.size(); ++i) {
            if (filters[i].kind == FilterSpace::Kind::Chip) {
                chips.push_back(i);
                widths.push_back(filters[i].width);
                least.push_back(filters[i].least);
            }
        }
        const std::vector<float> shortened = give_way_evenly(widths, least, excess);
        for (std::size_t c = 0; c < chips.size(); ++c) {
            // Floors can stop a chip early, so only what was really taken comes off the excess.
            excess -= widths[c] - shortened[c];
            row.filters[chips[c]] = shortened[c];
        }
    }
    if (excess > 0.0f) {
        // Clamping the least to kSegmentWidth means a segment never widens.
        const float least = std::min(segment_least, kSegmentWidth);
        // Each of the three segments gives a third. Excess 30 gives segments of 72 - 10 = 62 and
        // leaves 0. With a least of 66 the segments stop at 66, and 30 - 18 = 12 px remain.
        row.segment = std::max(least, kSegmentWidth - excess / 3);
        excess -= 3 * (kSegmentWidth - row.segment);
    }
    // Editors give way in reading order, and the loop stops as soon as nothing is left to take.
    for (std::size_t i = 0; i < filters.size() && excess > 0.0f; ++i) {
        if (filters[i].kind == FilterSpace::Kind::Editor) {
            const float least = std::min(filters[i].least, filters[i].width);
            row.filters[i] = std::max(least, filters[i].width - excess);
            excess -= filters[i].width - row.filters[i];
        }
    }
    row.width = total_width(row.filters, row.segment);
    // If the controls still overflow, they start at row_left and not further left. Left 100, row
    // 400 and width 450 give max(100, 50) = 100.
    row.left = std::max(row_left, row_left + row_width - row.width);
    return row;
}

}  // namespace moss
