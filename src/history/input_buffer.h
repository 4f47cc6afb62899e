// An 8 KiB read buffer in front of a source, for reading exact byte counts.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "util/result.h"

namespace moss {

class InputBuffer {
  public:
    // Reads up to `size` bytes; 0 means the end of the data.
    using Source = std::function<Result<std::size_t, std::string>(char* data, std::size_t size)>;
    static constexpr std::size_t kCapacity = 8192;

    explicit InputBuffer(Source source) : source_(std::move(source)), buffer_(kCapacity) {}

    // Fills `data` completely; "failed to fill whole buffer" when the data ends first.
    Result<void, std::string> read_exact(void* data, std::size_t size);

  private:
    Source source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace moss
