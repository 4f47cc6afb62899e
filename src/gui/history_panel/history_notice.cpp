#include "gui/history_panel/history_notice.h"

namespace moss {

std::optional<HistoryNotice> history_notice(const std::optional<std::string>& unreadable,
                                            const std::optional<std::string>& refusal,
                                            const Translations& texts) {
    if (!unreadable && !refusal) {
        return std::nullopt;
    }
    HistoryNotice notice;
    // A refusal names its reason itself; the reason alone would say nothing of what was refused.
    notice.text = refusal ? *refusal : *unreadable;
    if (unreadable) {
        notice.heading = texts.text(Slot::history_unreadable);
        notice.note = texts.text(Slot::history_unreadable_note);
    }
    return notice;
}

}  // namespace moss
