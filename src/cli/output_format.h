// Which of the console outputs a run prints.
#pragma once

#include <cstdint>

namespace moss {

enum class OutputFormat : std::uint8_t { Summary = 0, Json = 1, Top = 2 };

}  // namespace moss
