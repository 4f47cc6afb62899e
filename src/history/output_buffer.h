// An 8 KiB write buffer in front of a sink: full buffers are handed on while writing, the rest at
// `flush`. The two are told apart because the stored formats report them differently.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "util/result.h"

namespace moss {

class OutputBuffer {
  public:
    using Sink = std::function<Result<void, std::string>(const char* data, std::size_t size)>;
    static constexpr std::size_t kCapacity = 8192;

    explicit OutputBuffer(Sink sink) : sink_(std::move(sink)) { buffer_.reserve(kCapacity); }

    Result<void, std::string> write(const void* data, std::size_t size);
    Result<void, std::string> flush();

  private:
    Sink sink_;
    std::vector<char> buffer_;
};

}  // namespace moss
