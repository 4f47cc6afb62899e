#include "cli/console.h"

#include <cstdio>

namespace moss {
namespace {

void write_all(std::FILE* stream, std::string_view text) {
    // A closed or full stream has nowhere to report to; the text is dropped.
    (void)std::fwrite(text.data(), 1, text.size(), stream);
    (void)std::fflush(stream);
}

}  // namespace

void print_out(std::string_view text) {
    write_all(stdout, text);
}

void print_err(std::string_view text) {
    write_all(stderr, text);
}

}  // namespace moss
