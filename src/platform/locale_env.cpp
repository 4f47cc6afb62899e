#include "platform/locale_env.h"

#include <cstdlib>
#include <string_view>

namespace moss {
namespace {

// An unset variable and an empty one both mean "not given", as they do to the C library.
std::string_view env_value(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

// "pt_BR.UTF-8" -> "pt_BR", "sr@latin" -> "sr"; the C locale means English.
std::string locale_tag(std::string_view locale) {
    const std::string_view tag = locale.substr(0, locale.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") {
        return "en";
    }
    return std::string(tag);
}

}  // namespace

std::vector<std::string> preferred_language_tags() {
    std::vector<std::string> tags;
    std::string_view list = env_value("LANGUAGE");
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) {
            tags.push_back(locale_tag(entry));
        }
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    if (!tags.empty()) {
        return tags;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view locale = env_value(name);
        if (!locale.empty()) {
            return {locale_tag(locale)};
        }
    }
    return {"en"};
}

}  // namespace moss
