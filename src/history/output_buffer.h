// An 8 KiB write buffer in front of a sink: full buffers are handed on while writing, the rest at
// `flush`. The two are told apart because the stored formats report them differently.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>

#include "util/result.h"

namespace moss {

class OutputBuffer {
  public:
    using Sink = std::function<Result<void, std::string>(const char* data, std::size_t size)>;
    static constexpr std::size_t kCapacity = 8192;

    explicit OutputBuffer(Sink sink) : sink_(std::move(sink)) {}

    // A saved scan is written a field at a time, millions of them: the common case, a field that
    // fits, stays inline.
    Result<void, std::string> write(const void* data, std::size_t size) {
        if (size == 0) {
            return {};  // an empty field (a removed node's name) may come without any bytes
        }
        if (size < kCapacity - used_) {
            std::memcpy(buffer_.data() + used_, data, size);
            used_ += size;
            return {};
        }
        return write_through(data, size);
    }
    Result<void, std::string> flush();

  private:
    Result<void, std::string> write_through(const void* data, std::size_t size);

    Sink sink_;
    std::array<char, kCapacity> buffer_{};
    std::size_t used_ = 0;
};

}  // namespace moss
