// Long names made of one piece over and over, for labels that must be cut.
#pragma once

#include <string>
#include <string_view>

namespace moss::testing {

inline std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

}  // namespace moss::testing
