// The colour and icon that mark each kind of toast.
#pragma once

#include "gui/color.h"
#include "gui/icons.h"
#include "gui/toasts.h"

namespace moss {

Color32 toast_kind_color(ToastKind kind);
Icon toast_kind_icon(ToastKind kind);

}  // namespace moss
