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

// Places items from a right edge leftwards, each centred on a middle line.
class RightToLeft {
  public:
    RightToLeft(float right, float middle) : right_(right), middle_(middle) {}

    // The top-left corner of the next item of this size; the edge moves past it.
    ImVec2 take(ImVec2 size) {
        right_ -= size.x;
        return ImVec2(right_, middle_ - size.y / 2);
    }
    void space(float width) { right_ -= width; }
    float right() const { return right_; }
    float middle() const { return middle_; }

  private:
    float right_;
    float middle_;
};

}  // namespace moss
