// The operating system's description of an error number.
#pragma once

#include <string>

namespace moss {

// "Permission denied (os error 13)".
std::string os_error_text(int error);

}  // namespace moss
