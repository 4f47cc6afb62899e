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

    void compress(std::uint64_t m, int c) {
        v3 ^= m;
        for (int r = 0; r < c; ++r) {
            round();
        }
        v0 ^= m;
    }
};

std::uint64_t load_le(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        v |= std::uint64_t{p[i]} << (8 * i);
    }
    return v;
}

void append_le(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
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
    const std::uint64_t last = load_le(message.data() + i, n - i) | (std::uint64_t{n & 0xFF} << 56);
    s.compress(last, c);
    s.v2 ^= 0xFF;
    for (int r = 0; r < d; ++r) {
        s.round();
    }
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::uint64_t child_ids_fingerprint(std::span<const std::uint64_t> ids) {
    std::vector<std::uint64_t> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<std::uint8_t> message;
    message.reserve(8 * (sorted.size() + 1));
    append_le(message, sorted.size());
    for (const std::uint64_t id : sorted) {
        append_le(message, id);
    }
    return siphash(message, 0, 0, 1, 3);
}

}  // namespace moss
