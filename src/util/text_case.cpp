/*
 * Lower- or upper-cases UTF-8 text with GLib: the input is first made valid through lossy_utf8,
 * then mapped, and the string GLib allocates is copied into a std::string and released with
 * g_free.
 */
#include "util/text_case.h"

#include <glib.h>

#include "util/utf8.h"

namespace moss {

namespace {

using Mapping = gchar* (*)(const gchar*, gssize);

std::string map_case(std::string_view text, Mapping mapping) {
    // GLib's mappings read valid UTF-8 only.
    const std::string valid = lossy_utf8(text);
    gchar* mapped = mapping(valid.data(), static_cast<gssize>(valid.size()));
    // When GLib returns null, the valid but unmapped text is returned rather than an empty string.
    if (mapped == nullptr) {
        return valid;
    }
    std::string result(mapped);
    g_free(mapped);
    return result;
}

}  // namespace

std::string lower_case(std::string_view text) {
    return map_case(text, g_utf8_strdown);
}

std::string upper_case(std::string_view text) {
    return map_case(text, g_utf8_strup);
}

}  // namespace moss
