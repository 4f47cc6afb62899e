#include "i18n/detect.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/locale_env.h"

namespace moss {
namespace {

constexpr std::array<std::pair<std::string_view, Language>, 8> kPrefixes = {{
    {"ru", Language::Russian},
    {"de", Language::German},
    {"fr", Language::French},
    {"es", Language::Spanish},
    {"pt", Language::Portuguese},
    {"it", Language::Italian},
    {"pl", Language::Polish},
    {"nl", Language::Dutch},
}};

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

Language language_from_tags(const std::vector<std::string>& tags) {
    if (tags.empty() || tags.front().size() < 2) {
        return Language::English;
    }
    // Only the first two bytes are compared, and every prefix is ASCII, so ASCII lower-casing
    // decides the same as full Unicode lower-casing: a non-ASCII first letter never matches, and
    // the only non-ASCII letters that lower-case to ASCII (U+0130 to "i" plus a combining dot,
    // U+212A to "k") cannot form a prefix either.
    const std::string& tag = tags.front();
    const std::array<char, 2> head = {ascii_lower(tag[0]), ascii_lower(tag[1])};
    for (const auto& [prefix, language] : kPrefixes) {
        if (prefix[0] == head[0] && prefix[1] == head[1]) {
            return language;
        }
    }
    return Language::English;
}

Language detect_system_language() {
    return language_from_tags(preferred_language_tags());
}

}  // namespace moss
