// Any bytes as a history index: the reader never fails badly, and an index it accepts is written
// back and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "history/history_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto index = moss::parse_history_index(text);
    if (!index) {
        return 0;
    }
    auto written = moss::history_index_to_json(*index);
    if (!written) {
        __builtin_trap();
    }
    auto again = moss::parse_history_index(*written);
    if (!again || !(*again == *index)) {
        __builtin_trap();
    }
    return 0;
}
