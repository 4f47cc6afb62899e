// Any bytes as a settings file: the reader never fails badly, and whatever it accepts is written
// back as a file that it accepts again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto config = moss::parse_config(text);
    if (!config) {
        return 0;
    }
    auto written = moss::config_to_json(*config);
    if (!written || !moss::parse_config(*written)) {
        __builtin_trap();
    }
    return 0;
}
