// What the history panel's message area says, without a window: why the history cannot be read,
// and a change of it that was refused while the panel was open.
#pragma once

#include <optional>
#include <string>

#include "i18n/translations.h"

namespace moss {

struct HistoryNotice {
    std::string heading;  // "History cannot be read"; empty for a refusal with another cause
    std::string text;     // the refusal as its toast tells it, else the reason with the file
    std::string note;     // that scans are not saved until then; with the heading only
};

// `unreadable` is why the history cannot be read (it is off, or its index failed to read at the
// last change), `refusal` the last refused change. None when there is neither.
std::optional<HistoryNotice> history_notice(const std::optional<std::string>& unreadable,
                                            const std::optional<std::string>& refusal,
                                            const Translations& texts);

}  // namespace moss
