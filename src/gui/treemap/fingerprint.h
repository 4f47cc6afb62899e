// A fingerprint of a set of ids, to tell whether a folder still lays out the same children.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace moss {

// SipHash with `c` compression and `d` finalisation rounds and the 128-bit key (k0, k1).
std::uint64_t siphash(std::span<const std::uint8_t> message, std::uint64_t k0, std::uint64_t k1,
                      int c, int d);

// SipHash-1-3 (key 0) of the count and the distinct ids in ascending order, all as 64-bit
// little-endian integers; the order and repeats of the input do not matter.
std::uint64_t child_ids_fingerprint(std::span<const std::uint64_t> ids);

}  // namespace moss
