#include "history/output_buffer.h"

namespace moss {

Result<void, std::string> OutputBuffer::write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    if (buffer_.size() + size > kCapacity) {
        if (auto flushed = flush(); !flushed) {
            return flushed;
        }
    }
    if (size >= kCapacity) {
        return sink_(bytes, size);
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return {};
}

Result<void, std::string> OutputBuffer::flush() {
    if (buffer_.empty()) {
        return {};
    }
    auto written = sink_(buffer_.data(), buffer_.size());
    buffer_.clear();
    return written;
}

}  // namespace moss
