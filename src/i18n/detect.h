// Choice of the interface language from the system's preferred languages.
#pragma once

#include <string>
#include <vector>

#include "i18n/language.h"

namespace moss {

// The language of the first tag by its first two letters ("pt-BR", "pt_PT" -> Portuguese);
// an unknown, too short or missing first tag gives English. Later tags are never looked at.
Language language_from_tags(const std::vector<std::string>& tags);

// The language the user's session asks for; used when the settings hold no language.
Language detect_system_language();

}  // namespace moss
