/*
 * Shows the refusal toast once: after the flag is set, later refusing frames return early.
 */
#include "gui/font_texture_notice.h"

#include "i18n/translations.h"

namespace moss {

void announce_font_texture_refusal(App& app, const Frame& frame) {
    if (!frame.font_texture_refused || app.font_texture_refusal_told) {
        return;
    }
    app.toasts.push(current_translations(app.language).text(Slot::font_texture_refused),
                    ToastKind::Error);
    app.font_texture_refusal_told = true;
}

}  // namespace moss
