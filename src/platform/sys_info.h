// Facts about the machine.
#pragma once

#include <cstdint>

namespace moss {

// Online logical processors; 0 when the system cannot tell.
std::uint32_t logical_processor_count();

}  // namespace moss
