// The stacking of the window's areas, bottom to top: panels; popups, the context menu and the
// toasts; the history overlay; the dialogs with their backdrop. Areas are drawn in the frame's
// step order, which is not the stacking order, so each area names its layer while it is open and
// the frame update orders them all once at its end.
#pragma once

#include <cstdint>

namespace moss {

struct Frame;

enum class Layer : std::uint8_t { Panels, Popups, HistoryOverlay, Dialogs };

// Where a window lies within its layer: in the order of placing, or beneath every window placed
// in order (notifications under the menus and popups a person opened).
enum class InLayer : std::uint8_t { Beneath, InOrder };

// Call between Begin and End of a toolkit window: puts that window into the layer. Within one
// layer, windows placed alike keep the order in which they were placed.
void place_in_layer(Frame& frame, Layer layer, InLayer place = InLayer::InOrder);

// Raises the placed windows layer by layer; call once after everything of the frame is drawn.
void apply_layers(Frame& frame);

}  // namespace moss
