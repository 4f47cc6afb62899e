/*
 * Serves exact reads from the buffer, refilling it whole from the source, or reading straight into
 * the caller's memory when the buffer is empty and at least a buffer's worth is wanted.
 */
#include "history/input_buffer.h"

#include <algorithm>
#include <cstring>

namespace moss {

Result<void, std::string> InputBuffer::read_exact(void* data, std::size_t size) {
    char* out = static_cast<char*>(data);
    while (size > 0) {
        if (begin_ == end_) {
            // Large reads bypass the buffer, as they would gain nothing from it.
            const bool direct = size >= kCapacity;
            auto count = direct ? source_(out, size) : source_(buffer_.data(), kCapacity);
            if (!count) {
                return Unexpected(count.error());
            }
            // A zero count is the end of the data; without this stop the source would be asked
            // again forever.
            if (*count == 0) {
                return Unexpected(std::string("failed to fill whole buffer"));
            }
            // A direct read may fall short; the rest comes on the next pass, through the buffer
            // once under 8192 bytes remain.
            if (direct) {
                out += *count;
                size -= *count;
                continue;
            }
            begin_ = 0;
            end_ = *count;
        }
        std::size_t take = std::min(size, end_ - begin_);
        std::memcpy(out, buffer_.data() + begin_, take);
        begin_ += take;
        out += take;
        size -= take;
    }
    return {};
}

}  // namespace moss
