#include "cli/console.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace moss {
namespace {

std::optional<int> write_all(std::FILE* stream, std::string_view text) {
    errno = 0;
    const std::size_t written = std::fwrite(text.data(), 1, text.size(), stream);
    const int flushed = std::fflush(stream);
    if (written != text.size() || flushed != 0) {
        const int error = errno == 0 ? EIO : errno;
        std::clearerr(stream);
        return error;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> print_out(std::string_view text) {
    return write_all(stdout, text);
}

void print_err(std::string_view text) {
    // A closed or full error stream has nowhere left to report to; the text is dropped.
    (void)write_all(stderr, text);
}

std::string without_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c0 = c < 0x20 || c == 0x7F;
        // U+0080-U+009F are C2 80 to C2 9F in UTF-8.
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c0 || c1) {
            out += "\xEF\xBF\xBD";
            i += c1 ? 1 : 0;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace moss
