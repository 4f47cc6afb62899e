// Texts of the progress overlay shown over a treemap while its folder is scanned. Pure.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "gui/scanning_dots.h"

namespace moss {

// "m:ss" of whole minutes (not padded) and the remaining seconds.
std::string scan_elapsed_text(std::chrono::steady_clock::duration elapsed);

// The path whole up to 60 characters, else its first 20, "..." and its last 37.
std::string shorten_scan_path(std::string_view path);

// A label such as "Files:" as a lower-case word without trailing colons: "files".
std::string count_word_from_label(std::string_view label);

}  // namespace moss
