/*
 * Turns byte and item counts into short display text, and cuts names to a width in characters
 * using one ellipsis character. Numbers are written with to_chars into stack buffers. Truncation
 * counts UTF-8 characters, not bytes. The view-returning forms fill the caller's buffer only when
 * they cut; otherwise they return the input itself.
 */
#include "util/format.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>

#include "util/utf8.h"

namespace moss {
namespace {

constexpr std::string_view kEllipsis = "…";

// Fixed notation; to_chars rounds correctly from the binary value, exact halves to even.
void append_fixed(std::string& out, double value, int decimals) {
    std::array<char, 64> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed, decimals);
    assert(error == std::errc{} && "Digit buffer too small for a 64-bit count");
    out.append(digits.data(), end);
}

void append_decimal(std::string& out, std::uint64_t value) {
    std::array<char, 24> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    assert(error == std::errc{} && "Digit buffer too small for a 64-bit count");
    out.append(digits.data(), end);
}

}  // namespace

std::string format_size(std::uint64_t bytes) {
    static constexpr std::array<std::string_view, 9> kUnits = {"B",   "KiB", "MiB", "GiB", "TiB",
                                                               "PiB", "EiB", "ZiB", "YiB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // Divides by 1024 until below 1024 or the last unit; 1536 bytes ends at 1.5 in KiB.
    while (value >= 1024.0 && unit + 1 < kUnits.size()) {
        value /= 1024.0;
        ++unit;
    }
    std::string out;
    // Whole values get no decimals and others get two, so 2048 gives "2 KiB" and 1536 gives "1.50
    // KiB".
    append_fixed(out, value, value == std::floor(value) ? 0 : 2);
    out += ' ';
    out += kUnits[unit];
    return out;
}

std::string format_count_grouped(std::uint64_t count) {
    std::string digits;
    append_decimal(digits, count);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes before each group of three digits counted from the right: 1234567 becomes
        // "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ' ';
        }
        out += digits[i];
    }
    return out;
}

std::string format_count_with_word(std::uint64_t count, PluralFn plural) {
    std::string out;
    if (count < 1000) {
        append_decimal(out, count);
    } else {
        // The remainder is zero-padded to three digits, so 12005 gives "12 005" while 999 stays
        // "999".
        append_decimal(out, count / 1000);
        const std::uint64_t rest = count % 1000;
        out += ' ';
        out += static_cast<char>('0' + rest / 100);
        out += static_cast<char>('0' + rest / 10 % 10);
        out += static_cast<char>('0' + rest % 10);
    }
    out += ' ';
    out += plural(count);
    return out;
}

std::string format_count_short(std::uint64_t count) {
    struct Step {
        std::uint64_t from;
        double divisor;
        int decimals;
        char letter;
    };
    static constexpr std::array<Step, 4> kSteps = {{
        {1'000'000'000'000, 1e12, 1, 'T'},
        {1'000'000'000, 1e9, 1, 'G'},
        {1'000'000, 1e6, 1, 'M'},
        {1'000, 1e3, 0, 'K'},
    }};
    std::string out;
    // Steps run from largest down, so the first threshold met picks the letter: 1500 gives "2K"
    // and 2345678 gives "2.3M".
    for (const Step& step : kSteps) {
        if (count >= step.from) {
            append_fixed(out, static_cast<double>(count) / step.divisor, step.decimals);
            out += step.letter;
            return out;
        }
    }
    append_decimal(out, count);
    return out;
}

std::string_view truncate_with_ellipsis(std::string_view text, std::size_t max_chars,
                                        std::string& buffer) {
    // At three characters or fewer an empty view comes back instead of a cut text.
    if (max_chars <= 3) {
        return {};
    }
    if (utf8_char_count(text) <= max_chars) {
        return text;
    }
    // Keeps max_chars - 1 characters and adds the one-character ellipsis, so "abcdefgh" at 5
    // becomes "abcd…".
    buffer.assign(text.substr(0, utf8_offset_of_char(text, max_chars - 1)));
    buffer += kEllipsis;
    return buffer;
}

std::string_view truncate_keep_extension(std::string_view name, std::size_t max_chars,
                                         std::string& buffer) {
    if (name.empty()) {
        return {};
    }
    const std::size_t total = utf8_char_count(name);
    if (total <= max_chars) {
        return name;
    }
    // The last dot counts, so "a.tar.gz" keeps only ".gz". A leading dot as in ".bashrc" leaves an
    // empty stem and takes the plain cut below.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return truncate_with_ellipsis(name, max_chars, buffer);
    }
    const std::string_view stem = name.substr(0, dot);
    const std::string_view extension = name.substr(dot);
    const std::size_t extension_chars = utf8_char_count(extension);
    const std::size_t stem_chars = total - extension_chars;
    // Budget is the room left for the stem after the extension and the ellipsis. For
    // "photograph.jpeg" at 10 it is 4, split into a head of 2 and a tail of 2, giving
    // "ph…ph.jpeg".
    const std::size_t budget =
        max_chars < extension_chars + 1 ? 0 : max_chars - extension_chars - 1;
    // With too little room or stem, the whole name is cut from the end, extension included.
    if (budget <= 1 || stem_chars <= 1) {
        return truncate_with_ellipsis(name, max_chars, buffer);
    }
    // Head and tail never overlap: a budget as large as the stem would mean the name fits.
    const std::size_t head = budget / 2;
    const std::size_t tail = budget - head;
    buffer.assign(stem.substr(0, utf8_offset_of_char(stem, head)));
    buffer += kEllipsis;
    buffer += stem.substr(utf8_offset_of_char(stem, stem_chars - tail));
    buffer += extension;
    return buffer;
}

std::string truncate_with_ellipsis(std::string_view text, std::size_t max_chars) {
    std::string buffer;
    return std::string(truncate_with_ellipsis(text, max_chars, buffer));
}

std::string truncate_keep_extension(std::string_view name, std::size_t max_chars) {
    std::string buffer;
    return std::string(truncate_keep_extension(name, max_chars, buffer));
}

std::size_t count_chars_without_ellipsis(std::string_view text) {
    // One pass: count character starts, skipping each U+2026 (E2 80 A6).
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        if (text.compare(i, kEllipsis.size(), kEllipsis) == 0) {
            // Minus one because the loop's own increment steps past the last byte; "ab…" counts 2.
            i += kEllipsis.size() - 1;
            continue;
        }
        ++count;
    }
    return count;
}

}  // namespace moss
