/*
 * Fills a buffer from getrandom, calling it again because one call may return fewer bytes than
 * asked or be interrupted by a signal.
 */
#include "platform/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/fs_error.h"

namespace moss {

Result<void, std::string> fill_random_bytes(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        ssize_t count = ::getrandom(bytes, size, 0);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Unexpected(os_error_text(errno));
        }
        // After a short read the cursor moves on and only the rest is asked for.
        bytes += count;
        size -= static_cast<std::size_t>(count);
    }
    return {};
}

}  // namespace moss
