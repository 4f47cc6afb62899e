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

}  // namespace moss
