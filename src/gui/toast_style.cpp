/*
 * Maps each ToastKind to its colour and its icon. In both switches, a kind not returned inside the
 * switch falls through to the default after it: Error, or an out-of-range value, gets the last
 * colour, and Info, Warning or an out-of-range value gets the circle.
 */
#include "gui/toast_style.h"

namespace moss {

Color32 toast_kind_color(ToastKind kind) {
    switch (kind) {
        case ToastKind::Info:
            return Color32::hex(0x22D3EE);
        case ToastKind::Success:
            return Color32::hex(0x10B981);
        case ToastKind::Warning:
            return Color32::hex(0xFBBF24);
        case ToastKind::Error:
            break;
    }
    return Color32::hex(0xF43F5E);
}

Icon toast_kind_icon(ToastKind kind) {
    switch (kind) {
        case ToastKind::Success:
            return Icon::Check;
        case ToastKind::Error:
            return Icon::X;
        case ToastKind::Info:
        case ToastKind::Warning:
            break;
    }
    return Icon::Circle;
}

}  // namespace moss
