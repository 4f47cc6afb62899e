// Small painting helpers the panels share: one-line texts at a size, and icons faded by the tint.
#pragma once

#include <cstdint>
#include <string_view>

#include <imgui.h>

#include "gui/color.h"
#include "gui/fonts.h"
#include "gui/frame.h"
#include "gui/icons.h"
#include "gui/widgets/label_fit.h"

namespace moss {

// The frame's fonts; the shell always provides them.
const FontSet& frame_fonts(const Frame& frame);

// Width of the text laid out on one line at `size` px.
float text_width(const FontSet& fonts, float size, std::string_view text, bool bold = false);

// How `font` measures a text on one line at `size` px, for the cutting of label_fit.h.
TextWidth measured_by(const ImFont* font, float size);

// Paints one line of text at `pos` (top left) with every glyph clipped to `clip` on the CPU, so
// that it draws nothing outside its room and adds no draw command of its own (thousands of labels
// share one).
void add_clipped_text(ImDrawList* painter, const ImFont* font, float size, ImVec2 pos, ImU32 color,
                      std::string_view text, const ImVec4& clip);

// Paints one line of text whose left end sits at x and whose middle sits at y.
void paint_text_left_middle(ImDrawList* painter, const FontSet& fonts, float size, ImVec2 left_mid,
                            Color32 color, std::string_view text, bool bold = false);

// Paints the icon made in opaque `tint` in the square of `size` px centred at `centre`, faded by
// `alpha` in the drawing tint only, so every alpha shares one texture. Skipped at alpha 0 or
// without a texture.
void paint_icon(ImDrawList* painter, IconCache& icons, float pixels_per_point, Icon icon,
                std::uint32_t size, Color32 tint, ImVec2 centre, std::uint8_t alpha = 255);

// ⌊clamp(255 × k, 0, 255)⌋.
std::uint8_t alpha_of(float k);

// The margin inside popups and menus; the panels they open from push none.
inline const ImVec2 kPopupMargin{8.0f, 6.0f};

// Call inside a window: a window shown for the first time is measured but not drawn in that
// frame, so another frame is asked for at once rather than waiting for input.
void repaint_if_appearing(Frame& frame);

// The toolkit's hover tooltip of the last item with one line of text.
void text_item_tooltip(Frame& frame, std::string_view text);

// A label in a colour at a size, like ImGui::TextUnformatted; not selectable.
void colored_label(const FontSet& fonts, float size, Color32 color, std::string_view text,
                   bool bold = false);

}  // namespace moss
