// Any bytes as a saved scan file: the decoder never fails badly, a tree it hands out can be walked
// from every node, and a scan it accepts is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "history/sample_scan.h"
#include "history/saved_scan.h"

namespace {

void check_walkable(const moss::Tree& tree) {
    for (moss::NodeIndex i = 0; i < tree.size(); ++i) {
        std::size_t steps = 0;
        for (auto at = tree.node(i).parent(); at; at = tree.node(*at).parent()) {
            if (!tree.contains(*at) || ++steps > tree.size()) {
                __builtin_trap();
            }
        }
        for (std::uint32_t child : tree.node(i).children()) {
            if (!tree.contains(child)) {
                __builtin_trap();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto scan = moss::decode_saved_scan(bytes);
    if (!scan) {
        return 0;
    }
    check_walkable(scan->tree);
    std::string written = moss::testing::encode(*scan);
    auto again = moss::decode_saved_scan(written);
    if (!again || !moss::testing::same_scan(*again, *scan)) {
        __builtin_trap();
    }
    return 0;
}
