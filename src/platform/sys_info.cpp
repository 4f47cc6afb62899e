/*
 * Reports the online processor count, turning errors and values beyond 32 bits into 0.
 */
#include "platform/sys_info.h"

#include <unistd.h>

namespace moss {

std::uint32_t logical_processor_count() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    if (n <= 0 || n > 0xFFFF'FFFFL) {
        return 0;
    }
    return static_cast<std::uint32_t>(n);
}

}  // namespace moss
