// The dots that trail "Scanning" in the status bar and the treemap's scanning view.
#pragma once

#include <string_view>

namespace moss {

// "", ".", "..", "..." by the toolkit's input time in seconds: a new step every 400 ms.
std::string_view scanning_dots(double time_seconds);

}  // namespace moss
