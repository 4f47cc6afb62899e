/*
 * Checks, repairs, counts and cleans UTF-8 text. One classifier, valid_sequence_length, serves
 * both is_valid_utf8 and lossy_utf8, so checking and repair agree on what is ill-formed. The
 * counting helpers look only at whether a byte is a continuation byte (10xxxxxx), so they assume
 * valid input. without_controls scans without copying and writes into the caller's buffer only
 * once it meets a control character.
 */
#include "util/utf8.h"

#include <cstdint>

namespace moss {
namespace {

// The replacement character, appended once for each ill-formed subpart and each control character.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at i, or 0 when it is not one (WHATWG/Unicode
// "maximal subpart" rules: each ill-formed subpart becomes one U+FFFD).
std::size_t valid_sequence_length(std::string_view s, std::size_t i, std::size_t* bad_len) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = b(i);
    if (lead < 0x80)
        return 1;
    std::size_t need = 0;
    // lo and hi bound only the first continuation byte: E0 needs A0 or more (no overlongs), ED
    // stops at 9F (no surrogates), F0 needs 90 or more (no overlongs), F4 stops at 8F (nothing
    // above U+10FFFF).
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0)
            lo = 0xA0;
        if (lead == 0xED)
            hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0)
            lo = 0x90;
        if (lead == 0xF4)
            hi = 0x8F;
    } else {
        *bad_len = 1;
        // Stray continuation bytes 80 to BF, C0, C1 and F5 to FF land here, each a one-byte
        // ill-formed subpart.
        return 0;
    }
    // k stops at the end of the text or at the first byte outside its range. It then counts the
    // lead and the continuation bytes that were accepted, which is the maximal subpart. For
    // example, E2 82 41 stops at k = 2, so E2 82 becomes one U+FFFD and 41 is read next.
    std::size_t k = 1;
    for (; k <= need; ++k) {
        if (i + k >= s.size())
            break;
        const std::uint8_t c = b(i + k);
        const std::uint8_t l = (k == 1) ? lo : 0x80;
        const std::uint8_t h = (k == 1) ? hi : 0xBF;
        if (c < l || c > h)
            break;
    }
    // Every continuation byte was accepted.
    if (k == need + 1)
        return need + 1;
    *bad_len = k;
    return 0;
}

// Bytes of the control character starting at i: 1 for C0 and DEL, 2 for C1 (C2 80 to C2 9F),
// 0 for anything else.
std::size_t control_length(std::string_view s, std::size_t i) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if (c < 0x20 || c == 0x7F) {
        return 1;
    }
    // C1 controls U+0080 to U+009F are C2 80 to C2 9F. The size check keeps the second read in
    // range, so a C2 as the last byte is not a control.
    if (c == 0xC2 && i + 1 < s.size()) {
        const auto next = static_cast<std::uint8_t>(s[i + 1]);
        if (next >= 0x80 && next <= 0x9F) {
            return 2;
        }
    }
    return 0;
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) {
    // Valid input is copied as it is, without building the output byte by byte.
    if (is_valid_utf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t bad = 0;
        const std::size_t n = valid_sequence_length(bytes, i, &bad);
        if (n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            // bad is always at least 1, so the loop always advances.
            i += bad;
        }
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII skips the classifier.
        if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t n = valid_sequence_length(bytes, i, &bad);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::size_t utf8_char_count(std::string_view text) {
    std::size_t count = 0;
    // Every byte outside 10xxxxxx starts a character: "ü" (C3 BC) counts once.
    for (const char c : text) {
        if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// In "aüb", characters start at bytes 0, 1 and 3, so chars = 2 returns 3, and chars = 3 returns
// the size.
std::size_t utf8_offset_of_char(std::string_view text, std::size_t chars) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) {
            if (seen == chars)
                return i;
            ++seen;
        }
    }
    return text.size();
}

std::string_view without_controls(std::string_view text, std::string& buffer) {
    std::size_t first = 0;
    // Finds the first control character without copying; when there is none the view of text is
    // returned as it is.
    while (first < text.size() && control_length(text, first) == 0) {
        ++first;
    }
    if (first == text.size()) {
        return text;
    }
    // The prefix before the first control character holds none, so it is copied whole.
    buffer.assign(text.substr(0, first));
    std::size_t i = first;
    while (i < text.size()) {
        if (const std::size_t n = control_length(text, i); n > 0) {
            buffer.append(kReplacement);
            i += n;
        } else {
            // Other bytes are copied one at a time, so multibyte characters pass through
            // unchanged, as does a C2 not followed by 80 to 9F.
            buffer.push_back(text[i]);
            ++i;
        }
    }
    return buffer;
}

std::string without_controls(std::string_view text) {
    std::string buffer;
    // Always copies, even when the view returned is text itself.
    return std::string(without_controls(text, buffer));
}

}  // namespace moss
