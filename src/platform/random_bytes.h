// Bytes from the system's random source.
#pragma once

#include <cstddef>
#include <string>

#include "util/result.h"

namespace moss {

// Fills the buffer completely or fails with the system's error text.
Result<void, std::string> fill_random_bytes(void* buffer, std::size_t size);

}  // namespace moss
