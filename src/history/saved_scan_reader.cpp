/*
 * Decodes a saved scan from a byte source through InputBuffer. The magic and version are read
 * first; then a Decoder reads the fields in the writer's order. It throws DecodeFailure on a short
 * read, a bad tag or variant, or bad UTF-8 text, and decode turns that into an Encoding error.
 * TreeCheck notes link problems as nodes are read and judges the whole tree only after the last
 * field, so a damaged link never stops the reading itself. read_saved_scan feeds it from a file,
 * decode_saved_scan from memory.
 */
#include <algorithm>
#include <bit>
#include <cstring>

#include "history/epoch_time.h"
#include "history/input_buffer.h"
#include "history/saved_scan.h"
#include "history/tree_check.h"
#include "platform/file_ops.h"

namespace moss {

namespace {

// Lists reserve at most about 1 MiB ahead of their elements; text grows only as bytes arrive.
constexpr std::uint64_t kReservedNodes = 6553;
constexpr std::uint64_t kReservedChildren = 131072;
constexpr std::uint64_t kReservedSkipped = 5461;
constexpr std::uint64_t kTextStep = 64 * 1024;

// Thrown by Decoder and its field readers and caught only in decode, so the field readers need no
// error returns.
struct DecodeFailure {
    std::string text;
};

// Where the UTF-8 of `bytes` first goes wrong, in the decoder's words; empty when it is valid.
std::string utf8_problem(std::string_view bytes) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // The length reported is how many bytes of the sequence were accepted before the bad one: E2
    // 82 41 gives a sequence of 2 bytes, and a bad lead or second byte gives 1.
    auto invalid = [&](int length) {
        return "invalid utf-8 sequence of " + std::to_string(length) + " bytes from index " +
               std::to_string(i);
    };
    // Data that ends inside a sequence: for "a" followed by a lone C3 byte, this reports index 1.
    auto incomplete = [&] {
        return "incomplete utf-8 byte sequence from index " + std::to_string(i);
    };
    while (i < n) {
        unsigned char b = at(i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The second-byte ranges below refuse overlong forms, UTF-16 surrogates and code points
        // past U+10FFFF, as UTF-8 requires; C0, C1 and F5 to FF never lead a sequence.
        int width = b >= 0xC2 && b <= 0xDF   ? 2
                    : b >= 0xE0 && b <= 0xEF ? 3
                    : b >= 0xF0 && b <= 0xF4 ? 4
                                             : 0;
        if (width == 0) {
            return invalid(1);
        }
        if (i + 1 >= n) {
            return incomplete();
        }
        unsigned char b2 = at(i + 1);
        bool second_ok;
        if (width == 2) {
            second_ok = continuation(b2);
        } else if (width == 3) {
            second_ok = (b == 0xE0 && b2 >= 0xA0 && b2 <= 0xBF) ||
                        (b >= 0xE1 && b <= 0xEC && continuation(b2)) ||
                        (b == 0xED && b2 >= 0x80 && b2 <= 0x9F) || (b >= 0xEE && continuation(b2));
        } else {
            second_ok = (b == 0xF0 && b2 >= 0x90 && b2 <= 0xBF) ||
                        (b >= 0xF1 && b <= 0xF3 && continuation(b2)) ||
                        (b == 0xF4 && b2 >= 0x80 && b2 <= 0x8F);
        }
        if (!second_ok) {
            return invalid(1);
        }
        for (int k = 2; k < width; ++k) {
            if (i + static_cast<std::size_t>(k) >= n) {
                return incomplete();
            }
            if (!continuation(at(i + static_cast<std::size_t>(k)))) {
                return invalid(k);
            }
        }
        i += static_cast<std::size_t>(width);
    }
    return {};
}

class Decoder {
  public:
    explicit Decoder(InputBuffer& in) : in_(in) {}

    void raw(void* data, std::size_t size) {
        if (auto read = in_.read_exact(data, size); !read) {
            throw DecodeFailure{"io error: " + read.error()};
        }
    }
    std::uint8_t u8() {
        std::uint8_t value;
        raw(&value, 1);
        return value;
    }
    std::uint32_t u32() {
        std::uint32_t value;
        raw(&value, 4);
        return value;
    }
    std::uint64_t u64() {
        std::uint64_t value;
        raw(&value, 8);
        return value;
    }
    double f64() {
        double value;
        raw(&value, 8);
        return value;
    }
    bool boolean() {
        std::uint8_t value = u8();
        if (value > 1) {
            throw DecodeFailure{"invalid u8 while decoding bool, expected 0 or 1, found " +
                                std::to_string(value)};
        }
        return value == 1;
    }
    // Same check as boolean but with a different message: this byte says whether an optional value
    // or child list follows.
    bool tag() {
        std::uint8_t value = u8();
        if (value > 1) {
            throw DecodeFailure{"tag for enum is not valid, found " + std::to_string(value)};
        }
        return value == 1;
    }
    // The number read must be below bound: with bound 3, the values 0, 1 and 2 pass and 3 fails.
    std::uint32_t variant(std::uint32_t bound) {
        std::uint32_t value = u32();
        if (value >= bound) {
            throw DecodeFailure{"invalid value: integer `" + std::to_string(value) +
                                "`, expected variant index 0 <= i < " + std::to_string(bound)};
        }
        return value;
    }
    // `longest`: a longer text is refused before any of it is read.
    std::string text(std::uint64_t longest = ~std::uint64_t{0}) {
        std::uint64_t length = u64();
        if (length > longest) {
            throw DecodeFailure{"name of " + std::to_string(length) + " bytes is longer than " +
                                std::to_string(longest) + " bytes"};
        }
        std::string value;
        // A damaged length must not reserve memory that the file cannot fill.
        while (length > 0) {
            // Example: a length of 150000 is read as 65536, 65536 and 18928 bytes, so a short file
            // fails after at most 64 KiB more than it holds.
            std::size_t step = static_cast<std::size_t>(std::min(length, kTextStep));
            std::size_t old = value.size();
            value.resize(old + step);
            raw(value.data() + old, step);
            length -= step;
        }
        // UTF-8 is judged only once the whole text is in, so a sequence split across two steps is
        // not refused.
        if (std::string problem = utf8_problem(value); !problem.empty()) {
            throw DecodeFailure{"string is not valid utf8: " + problem};
        }
        return value;
    }
    WallTime time() {
        std::uint64_t secs = u64();
        std::uint32_t nanos = u32();
        auto value = from_epoch_time(secs, nanos);
        if (!value) {
            throw DecodeFailure{value.error()};
        }
        return *value;
    }

  private:
    InputBuffer& in_;
};

FilesystemInfo read_fs_info(Decoder& d) {
    FilesystemInfo info;
    info.device_id = d.u64();
    info.fs_type = d.text();
    info.total_bytes = d.u64();
    info.free_bytes = d.u64();
    info.available_bytes = d.u64();
    info.block_size = d.u64();
    if (d.tag()) {
        info.volume_name = d.text();
    }
    if (d.tag()) {
        info.device_name = d.text();
    }
    return info;
}

// Fields come in write_node's order; any change here must be made there too, or every later field
// is read from the wrong place.
Node read_node(Decoder& d, TreeCheck& check, NodeIndex index) {
    Node node;
    // No real scan has a longer name; the tree would cut it without a word.
    node.name = d.text(Tree::MAX_NAME_BYTES);
    node.size = d.u64();
    node.disk_size = d.u64();
    node.file_count = d.u64();
    node.dir_count = d.u64();
    if (d.tag()) {
        node.modified = d.time();
    }
    node.is_dir = d.boolean();
    if (d.tag()) {
        // Out-of-range links are noted, not thrown, and the value is kept, so the rest of the file
        // is still read; finish reports the first one.
        node.parent = check.link_to_parent(index, d.u64());
    }
    if (d.tag()) {
        std::uint64_t count = d.u64();
        std::vector<NodeIndex> children;
        children.reserve(static_cast<std::size_t>(std::min(count, kReservedChildren)));
        for (std::uint64_t k = 0; k < count; ++k) {
            children.push_back(check.link_to_child(index, d.u64()));
        }
        node.children = std::move(children);
    }
    // 0, 1 and 2 are pending, done and error; only an error carries a message text.
    switch (d.variant(3)) {
        case 0:
            node.state = NodeState::pending();
            break;
        case 1:
            node.state = NodeState::done();
            break;
        default:
            node.state = NodeState::error(d.text());
            break;
    }
    if (d.tag()) {
        node.expected_children = d.u64();
    }
    node.received_children = d.u64();
    return node;
}

SkippedEntry read_skipped(Decoder& d) {
    SkippedEntry entry;
    entry.path = d.text();
    entry.name = d.text();
    // Five kinds are accepted; the payload text follows only for kinds that have one.
    entry.reason.kind = static_cast<SkipReason::Kind>(d.variant(5));
    if (entry.reason.has_payload()) {
        entry.reason.payload = d.text();
    }
    if (d.tag()) {
        entry.fs_info = read_fs_info(d);
    }
    return entry;
}

Result<SavedScan, SavedScanError> decode(InputBuffer& in) {
    char magic[4];
    // The header is read outside the Decoder, so a file too short for it is reported as io, not
    // encoding.
    if (auto read = in.read_exact(magic, sizeof magic); !read) {
        return Unexpected(SavedScanError::io(read.error()));
    }
    if (std::memcmp(magic, kSavedScanMagic, sizeof magic) != 0) {
        return Unexpected(SavedScanError::invalid_magic());
    }
    std::uint32_t version;
    if (auto read = in.read_exact(&version, sizeof version); !read) {
        return Unexpected(SavedScanError::io(read.error()));
    }
    if (version != kSavedScanVersion) {
        return Unexpected(SavedScanError::unsupported_version(version));
    }
    Decoder d(in);
    try {
        SavedScan scan;
        scan.root_path = std::filesystem::path(d.text());
        scan.scan_time = d.time();
        scan.total_size = d.u64();
        scan.total_disk_size = d.u64();
        scan.file_count = d.u64();
        scan.dir_count = d.u64();
        if (d.tag()) {
            scan.drive_type = static_cast<DriveType>(d.variant(2));
        }
        std::uint64_t count = d.u64();
        // Links are checked against the declared count, which equals the tree's size whenever the
        // loop ends without a throw.
        TreeCheck check(count);
        // min caps only the reservation; a larger count grows the tree one node at a time as nodes
        // really arrive, so a damaged count cannot reserve more than the cap.
        scan.tree.reserve(static_cast<std::size_t>(std::min(count, kReservedNodes)));
        for (std::uint64_t i = 0; i < count; ++i) {
            Node node = read_node(d, check, i);
            // Node i is read before this test, so a count above MAX_NODES fails at index
            // MAX_NODES, after that node has been read.
            if (i >= Tree::MAX_NODES) {
                throw DecodeFailure{"invalid tree: more nodes than a tree can hold"};
            }
            scan.tree.push_node(node);
        }
        scan.tree.root = d.u64();
        scan.scan_duration = d.f64();
        std::uint64_t skipped = d.u64();
        scan.skipped.reserve(static_cast<std::size_t>(std::min(skipped, kReservedSkipped)));
        for (std::uint64_t i = 0; i < skipped; ++i) {
            scan.skipped.push_back(read_skipped(d));
        }
        if (d.tag()) {
            scan.fs_info = read_fs_info(d);
        }
        // Link problems are judged only after every field decoded, so a file that is both short
        // and badly linked is reported as short.
        if (auto problem = check.finish(scan.tree); !problem.empty()) {
            return Unexpected(SavedScanError::encoding("invalid tree: " + problem));
        }
        return scan;
    } catch (const DecodeFailure& failure) {
        return Unexpected(SavedScanError::encoding(failure.text));
    }
}

}  // namespace

Result<SavedScan, HistoryError> read_saved_scan(const std::filesystem::path& file) {
    auto opened = ReadFile::open(file);
    if (!opened) {
        return Unexpected(HistoryError::io(opened.error()));
    }
    InputBuffer in(
        [&opened](char* data, std::size_t size) { return opened->read_some(data, size); });
    auto scan = decode(in);
    // Both io and encoding failures of decode arrive here as a serialization error; only a failed
    // open is an io error.
    if (!scan) {
        return Unexpected(HistoryError::serialization(scan.error()));
    }
    return std::move(*scan);
}

Result<SavedScan, SavedScanError> decode_saved_scan(std::string_view bytes) {
    // Hands out the remaining bytes and drops them from the view; once the view is empty the
    // source returns 0, which InputBuffer reports as the end of the data.
    InputBuffer in([&bytes](char* data, std::size_t size) -> Result<std::size_t, std::string> {
        std::size_t take = std::min(size, bytes.size());
        std::memcpy(data, bytes.data(), take);
        bytes.remove_prefix(take);
        return take;
    });
    return decode(in);
}

}  // namespace moss
