// What the header's painters share for one frame.
#pragma once

#include "gui/frame.h"
#include "gui/icons.h"
#include "gui/palette.h"
#include "gui/state.h"
#include "i18n/translations.h"

namespace moss {

struct HeaderContext {
    const TabState& tab;
    Palette palette;
    const Translations& texts;
    IconCache& icons;
    Frame& frame;
    // A dialog lies over the window; the filter editor leaves the keyboard to it.
    bool covered = false;
};

// Places items from a left edge rightwards, each centred on a middle line. The header's
// controls hug its right edge but are placed, and so drawn, in reading order from the left
// edge their widths give: Tab visits controls in the order they are drawn.
class LeftToRight {
  public:
    LeftToRight(float left, float middle) : left_(left), middle_(middle) {}

    // The top-left corner of the next item of this size; the edge moves past it.
    ImVec2 take(ImVec2 size) {
        const ImVec2 at(left_, middle_ - size.y / 2);
        left_ += size.x;
        return at;
    }
    void space(float width) { left_ += width; }

  private:
    float left_;
    float middle_;
};

}  // namespace moss
