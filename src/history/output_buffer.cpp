/*
 * Takes over writes that do not fit beside the buffered bytes: flushes first if they would
 * overflow it, then sends 8192 bytes or more straight to the sink and buffers anything smaller.
 */
#include "history/output_buffer.h"

namespace moss {

Result<void, std::string> OutputBuffer::write_through(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    if (used_ + size > kCapacity) {
        if (auto flushed = flush(); !flushed) {
            return flushed;
        }
    }
    if (size >= kCapacity) {
        return sink_(bytes, size);
    }
    std::memcpy(buffer_.data() + used_, bytes, size);
    used_ += size;
    return {};
}

Result<void, std::string> OutputBuffer::flush() {
    if (used_ == 0) {
        return {};
    }
    auto written = sink_(buffer_.data(), used_);
    used_ = 0;
    return written;
}

}  // namespace moss
