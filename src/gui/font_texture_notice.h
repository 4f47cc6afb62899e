// The word to the user when the graphics driver will not make a larger font texture.
#pragma once

#include "gui/frame.h"
#include "gui/mod.h"

namespace moss {

// An Error toast the first time a frame reports the refusal: characters met afterwards are drawn
// as U+FFFD, which would otherwise look like a missing font. Later refusals say nothing more.
void announce_font_texture_refusal(App& app, const Frame& frame);

}  // namespace moss
