// The 8 KiB write buffer: what reaches the sink, in which pieces, and failures passed on.
#include "history/output_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace moss {
namespace {

struct Recorder {
    std::string bytes;
    std::vector<std::size_t> pieces;
    OutputBuffer::Sink sink() {
        return [this](const char* data, std::size_t size) -> Result<void, std::string> {
            bytes.append(data, size);
            pieces.push_back(size);
            return {};
        };
    }
};

std::string pattern(std::size_t size, char first) {
    std::string s(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        s[i] = static_cast<char>(first + static_cast<char>(i % 23));
    }
    return s;
}

TEST(OutputBuffer, PiecesOfEverySizeArriveInOrder) {
    constexpr std::size_t K = OutputBuffer::kCapacity;
    struct Case {
        std::vector<std::size_t> writes;
        std::vector<std::size_t> pieces;  // sink calls, the final flush included
    };
    const Case cases[] = {
        {{1, 2, 3}, {6}},
        {{K}, {K}},                // as big as the buffer: straight through
        {{K - 1, 1}, {K}},         // fills it exactly: handed on at the flush
        {{K - 1, 2}, {K - 1, 2}},  // does not fit: the buffer goes first
        {{10, K + 5, 7}, {10, K + 5, 7}},
        {{K / 2, K / 2, K / 2}, {K, K / 2}},
        {{0, 0}, {}},
    };
    for (const Case& c : cases) {
        Recorder r;
        OutputBuffer out(r.sink());
        std::string expected;
        char first = 'a';
        for (const std::size_t size : c.writes) {
            const std::string piece = pattern(size, first++);
            expected += piece;
            ASSERT_TRUE(out.write(piece.data(), piece.size()));
        }
        ASSERT_TRUE(out.flush());
        EXPECT_EQ(r.bytes, expected);
        EXPECT_EQ(r.pieces, c.pieces);
    }
}

TEST(OutputBuffer, AnEmptyFieldWithoutBytesWritesNothing) {
    // A removed node's name is empty and has no bytes at all; a full buffer takes it too.
    constexpr std::size_t K = OutputBuffer::kCapacity;
    Recorder r;
    OutputBuffer out(r.sink());
    ASSERT_TRUE(out.write(nullptr, 0));
    const std::string full = pattern(K - 1, 'a');
    ASSERT_TRUE(out.write(full.data(), full.size()));
    ASSERT_TRUE(out.write("b", 1));
    ASSERT_TRUE(out.write(nullptr, 0));
    ASSERT_TRUE(out.flush());
    EXPECT_EQ(r.bytes, full + "b");
    EXPECT_EQ(r.pieces, (std::vector<std::size_t>{K}));
}

TEST(OutputBuffer, ASinkFailureIsReportedWhereItHappens) {
    int calls = 0;
    OutputBuffer out([&calls](const char*, std::size_t) -> Result<void, std::string> {
        ++calls;
        return Unexpected(std::string("disk full"));
    });
    const std::string half(OutputBuffer::kCapacity / 2 + 1, 'x');
    EXPECT_TRUE(out.write(half.data(), half.size()));  // buffered, nothing written yet
    const auto second = out.write(half.data(), half.size());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "disk full");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace moss
