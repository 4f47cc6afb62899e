/*
 * Hashes byte messages with SipHash for any round counts. It also fingerprints a set of ids by
 * running SipHash-1-3 with a zero key over their count and then the distinct ids in ascending
 * order. Both share one state type whose rounds and compression steps follow the SipHash
 * definition. The fingerprint feeds 64-bit words straight into that state instead of building a
 * byte message.
 */
#include "gui/treemap/fingerprint.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace moss {
namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    // Takes one message word: it is XORed into v3, mixed by `c` rounds, then XORed into v0.
    void compress(std::uint64_t m, int c) {
        v3 ^= m;
        for (int r = 0; r < c; ++r) {
            round();
        }
        v0 ^= m;
    }
};

// Reads up to 8 bytes as little-endian. With n of 0 it yields 0, which is the empty tail of a
// message whose length is a multiple of 8.
std::uint64_t load_le(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v |= std::uint64_t{p[i]} << (8 * i);
    }
    return v;
}

}  // namespace

std::uint64_t siphash(std::span<const std::uint8_t> message, std::uint64_t k0, std::uint64_t k1,
                      int c, int d) {
    SipState s{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
               k1 ^ 0x7465646279746573ull};
    const std::size_t n = message.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        s.compress(load_le(message.data() + i, 8), c);
    }
    // The final block holds the 0 to 7 leftover bytes, with the low byte of the length in its top
    // byte. For example, a 13-byte message puts bytes 8 to 12 below 13 << 56.
    const std::uint64_t last = load_le(message.data() + i, n - i) | (std::uint64_t{n & 0xFF} << 56);
    s.compress(last, c);
    s.v2 ^= 0xFF;
    for (int r = 0; r < d; ++r) {
        s.round();
    }
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t child_ids_fingerprint(std::span<const std::uint64_t> ids) {
    // Input that is already ascending skips the sort. std::unique then drops repeats, so {5, 3, 5}
    // and {3, 5} give the same fingerprint.
    std::vector<std::uint64_t> sorted(ids.begin(), ids.end());
    if (!std::is_sorted(sorted.begin(), sorted.end())) {
        std::sort(sorted.begin(), sorted.end());
    }
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // The message is whole 64-bit words (the count, then the ids), so it is hashed word by word
    // without being written out; the closing block holds only the length byte.
    SipState s{0x736f6d6570736575ull, 0x646f72616e646f6dull, 0x6c7967656e657261ull,
               0x7465646279746573ull};
    s.compress(sorted.size(), 1);
    for (const std::uint64_t id : sorted) {
        s.compress(id, 1);
    }
    // This is the length in bytes of the message the words stand for: the count word plus one word
    // per distinct id, so three ids give 32.
    const std::uint64_t length = 8 * (sorted.size() + 1);
    s.compress((length & 0xFF) << 56, 1);
    s.v2 ^= 0xFF;
    for (int r = 0; r < 3; ++r) {
        s.round();
    }
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace moss
