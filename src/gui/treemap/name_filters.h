// Which files a treemap shows: the file-type category and the include and exclude patterns.
#pragma once

#include <string>
#include <string_view>

#include "gui/treemap/treemap_records.h"

namespace moss {

// Full Unicode lower case; pure ASCII text takes a fast path that gives the same bytes.
std::string lower_case_utf8(std::string_view text);

// True when the name's last extension (the whole name when it has no ".") is in the category's
// table; All admits every name.
bool matches_file_category(FileCategory category, std::string_view name);

// "*" matches any run and "?" one byte of the lower-cased UTF-8 texts.
bool glob_match_ci(std::string_view pattern, std::string_view name);

// Matches names against one pattern, lower-casing the pattern only once.
class LoweredPattern {
  public:
    explicit LoweredPattern(std::string_view pattern) : lowered_(lower_case_utf8(pattern)) {}
    bool matches(std::string_view name) const;

  private:
    std::string lowered_;
};

}  // namespace moss
