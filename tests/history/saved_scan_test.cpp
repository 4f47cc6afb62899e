/*
 * Tests the saved scan format from both ends. A hand-built byte image from `golden_bytes` must
 * equal what `encode` writes for `sample_scan`, and it must decode back to an equal scan. Further
 * tests cover reading from disk, refusing files that are not regular, edge values, where write
 * failures are reported, and the exact error text for each damaged field, short file, huge count
 * and broken tree. The last tests run corpus files and random byte changes through the decoder.
 * `Bytes` records named offsets while it builds the image, so the damage tests can overwrite one
 * field without counting bytes by hand.
 */
#include "history/saved_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "config/test_env.h"
#include "history/sample_scan.h"
#include "support/child_process.h"
#include "support/fifo_watchdog.h"

namespace moss {
namespace {

using testing::encode;
using testing::epoch_time;
using testing::sample_scan;

// Little-endian bytes written out by hand, with named offsets for the damage tests.
class Bytes {
  public:
    // Every other writer ends here, so `mark` always records the offset where the next field will
    // start.
    Bytes& raw(std::string_view bytes) {
        data_.append(bytes);
        return *this;
    }
    Bytes& u8(std::uint8_t v) { return raw(std::string(1, static_cast<char>(v))); }
    // Low byte first: 1 becomes 01 00 00 00, and `le32(2)` in the damage table gives the same four
    // bytes as a u32 field holding 2.
    Bytes& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    Bytes& u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    // A u64 length followed by the bytes with no terminator: "/t" takes 8 + 2 = 10 bytes.
    Bytes& text(std::string_view t) { return u64(t.size()).raw(t); }
    // Naming a mark a second time keeps the later offset; `at` on a name that was never marked
    // throws `std::out_of_range`.
    Bytes& mark(const std::string& name) {
        marks_[name] = data_.size();
        return *this;
    }
    std::size_t at(const std::string& name) const { return marks_.at(name); }
    const std::string& str() const { return data_; }

  private:
    std::string data_;
    std::map<std::string, std::size_t> marks_;
};

// The 4-byte magic and the u32 version 3 at offset 4 make an 8-byte header; the damage tests
// rewrite exactly those bytes.
Bytes golden_bytes() {
    Bytes b;
    b.raw("MGRN").u32(3);
    b.mark("root_path").text("/t");
    // Seconds as a u64 and nanoseconds as a u32: 2 and 100, matching `epoch_time(2, 100)`.
    b.mark("scan_time").u64(2).u32(100);
    b.u64(5).u64(8).u64(1).u64(2);                   // totals
    // An optional value is a tag byte, 1 for present, followed by the value; here that value is
    // the u32 variant index 1.
    b.mark("drive_tag").u8(1).mark("drive").u32(1);  // HDD
    b.u64(3);                                        // node count
    // Each node is its name followed by four u64 totals: size, disk size, file count and dir
    // count.
    b.mark("node0").text("r").u64(5).u64(8).u64(1).u64(2);
    b.u8(0);  // no modified time
    b.mark("node0.is_dir").u8(1);
    b.mark("node0.parent_tag").u8(0);
    // The children list is optional: tag 1, count 2, then one u64 index per child.
    b.u8(1).u64(2).mark("node0.child0").u64(1).u64(2);  // children 1, 2
    b.mark("node0.state").u32(1);                       // Done
    // Expected children is optional and received children is not, which is why the file below
    // writes u8(0) for one and u64(0) for the other.
    b.u8(1).u64(2);                                     // expected 2
    b.u64(2);                                           // received 2
    b.mark("node1").mark("node1.name").text("a").u64(5).u64(8).u64(1).u64(0);
    b.mark("node1.modified").u8(1).mark("node1.secs").u64(1).u32(500);
    b.u8(0);  // file
    b.u8(1).mark("node1.parent").u64(0);
    b.u8(0);  // no children list
    // State Done, expected children absent, received 0.
    b.u32(1).u8(0).u64(0);
    b.mark("node2").text("d").u64(0).u64(0).u64(0).u64(1);
    // No modified time, is_dir true, then parent present with the value 0.
    b.u8(0).u8(1).u8(1).u64(0);  // folder, parent 0
    b.u8(1).u64(0);              // empty children list
    // Variant index 2 of the node state carries a text payload.
    b.u32(2).text("x");          // Error "x"
    b.u8(0).u64(0);
    // The root index comes after the last node and is followed by the 8 raw bytes of the duration
    // double.
    b.mark("root").u64(0);
    b.raw(std::string("\x00\x00\x00\x00\x00\x00\xE0\x3F", 8));  // 0.5 seconds
    // One skipped entry: path, name, reason variant 2 with its text, and an absent optional at the
    // end.
    b.u64(1).text("/t/m").text("m").mark("skip.reason").u32(2).text("nfs").u8(0);
    // The filesystem info is present and every one of its fields holds its default value.
    b.u8(1).u64(0).text("").u64(0).u64(0).u64(0).u64(0).u8(0).u8(0);  // empty facts
    return b;
}

// Folds the result into one string, "decoded" or the error's display text, so each case is a
// single comparison.
std::string error_text(std::string_view bytes) {
    auto decoded = decode_saved_scan(bytes);
    return decoded ? std::string("decoded") : decoded.error().display();
}

// Both directions are checked: the writer must produce these exact bytes, and the reader must
// rebuild an equal scan from them.
TEST(SavedScanFile, WritesTheGoldenBytesAndReadsThemBack) {
    const std::string golden = golden_bytes().str();
    EXPECT_EQ(encode(sample_scan()), golden);
    auto decoded = decode_saved_scan(golden);
    ASSERT_TRUE(decoded.has_value()) << decoded.error().display();
    EXPECT_TRUE(testing::same_scan(*decoded, sample_scan()));
}

TEST(SavedScanFile, ReadsFromDiskAndIgnoresBytesAfterTheEnd) {
    testing::TempDir folder;
    const auto file = folder.path() / "scan.bin";
    // Bytes after the last field must not make the read fail.
    testing::write_text(file, golden_bytes().str() + "trailing bytes");
    auto read = read_saved_scan(file);
    ASSERT_TRUE(read.has_value()) << read.error().display();
    EXPECT_TRUE(testing::same_scan(*read, sample_scan()));

    auto missing = read_saved_scan(folder.path() / "missing.bin");
    ASSERT_FALSE(missing.has_value());
    // The operating system's message passes through under the "IO error" prefix.
    EXPECT_EQ(missing.error().display(), "IO error: No such file or directory (os error 2)");
}

// A named pipe would block the reading thread until someone writes to it: the window's.
TEST(SavedScanFile, PipesFoldersAndDevicesAreRefusedAtOnce) {
    testing::TempDir folder;
    const auto fifo = folder.path() / "fifo.bin";
    ASSERT_TRUE(testing::make_fifo(fifo));
    const auto inner = folder.folder("folder.bin");
    const auto device = folder.path() / "device.bin";
    // The symlink points at a device, so its target is not a regular file either.
    std::filesystem::create_symlink("/dev/zero", device);
    for (const auto& file : {fifo, inner, device}) {
        SCOPED_TRACE(file.filename().string());
        // A new watchdog is armed on the fifo for each read; if it reports having released a stuck
        // reader, the read blocked while waiting for a writer.
        testing::FifoWatchdog watchdog(fifo, std::chrono::seconds(20));
        auto read = read_saved_scan(file);
        EXPECT_FALSE(watchdog.released_a_stuck_reader()) << "the read waited for a writer";
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().display(), "IO error: not a regular file");
    }
}

TEST(SavedScanFile, EmptyTreeIsValidWithZeroTotals) {
    SavedScan scan = sample_scan();
    // An empty tree is written with zero totals and must round-trip as it is.
    scan.tree = Tree();
    scan.total_size = scan.total_disk_size = scan.file_count = scan.dir_count = 0;
    auto decoded = decode_saved_scan(encode(scan));
    ASSERT_TRUE(decoded.has_value()) << decoded.error().display();
    EXPECT_TRUE(testing::same_scan(*decoded, scan));
}

TEST(SavedScanFile, ModifiedTimeBefore1970IsWrittenAsNone) {
    SavedScan scan = sample_scan();
    Node file = scan.tree.node(1).to_node();
    // One day before the epoch: the write drops this time and keeps the node, whereas a scan time
    // before the epoch fails the whole write.
    file.modified = epoch_time(-86400, 0);
    scan.tree.store_node(1, file);
    auto decoded = decode_saved_scan(encode(scan));
    ASSERT_TRUE(decoded.has_value()) << decoded.error().display();
    EXPECT_FALSE(decoded->tree.node(1).modified().has_value());
    EXPECT_EQ(decoded->tree.node(1).name(), "a");
}

TEST(SavedScanFile, UnwritableValuesFailTheWrite) {
    SavedScan bad_path = sample_scan();
    // 0xFF never occurs in UTF-8, so the root path cannot be written.
    bad_path.root_path = std::string("/t/\xFF");
    EXPECT_EQ(encode(bad_path),
              "write failed: Serialization error: path contains invalid UTF-8 characters");
    SavedScan early = sample_scan();
    early.scan_time = epoch_time(-1, 0);
    EXPECT_EQ(encode(early),
              "write failed: Serialization error: SystemTime must be later than UNIX_EPOCH");
}

TEST(SavedScanFile, WriteFailuresAreEncodingWhileWritingAndIoAtTheFlush) {
    // A scan bigger than the buffer: the first full buffer fails while encoding.
    SavedScan big = sample_scan();
    // 400 copies of the skipped entry make the scan larger than the buffer, so the sink is called
    // while encoding is still in progress.
    big.skipped.assign(400, big.skipped.front());
    int calls = 0;
    OutputBuffer failing([&calls](const char*, std::size_t) -> Result<void, std::string> {
        ++calls;
        return Unexpected(std::string("No space left on device (os error 28)"));
    });
    // A failure raised while encoding is reported as a serialization error wrapping "io error".
    auto written = write_saved_scan(failing, big);
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().display(),
              "Serialization error: io error: No space left on device (os error 28)");
    // A small scan reaches the disk only at the final flush.
    auto small = write_saved_scan(failing, sample_scan());
    ASSERT_FALSE(small.has_value());
    EXPECT_EQ(small.error().display(), "IO error: No space left on device (os error 28)");
}

// Describes one damaged file: `bytes` overwrite the golden image starting `offset` bytes after the
// named mark.
struct Damage {
    const char* name;
    std::string mark;
    std::size_t offset;  // from the mark
    std::string bytes;   // written over the file there
    std::string expected;
};

// Encodes through `Bytes`, so a replacement field has the same layout and length as the field it
// overwrites.
std::string le32(std::uint32_t v) {
    Bytes b;
    b.u32(v);
    return b.str();
}
std::string le64(std::uint64_t v) {
    Bytes b;
    b.u64(v);
    return b.str();
}

TEST(SavedScanFile, EveryDecoderErrorHasItsText) {
    const Bytes golden = golden_bytes();
    const std::string ser = "Serialization error: ";
    // Examples from the table: an offset of 8 after "node1.name" skips the u64 length and lands on
    // the name's first byte; a u64 max seconds value with 1'000'000'000 nanoseconds overflows when
    // the nanoseconds carry into the seconds; a text length of 2^64-1 fails on the missing bytes;
    // and a name length of 1 << 20 = 1048576 is one more than the 1048575 a node keeps.
    const Damage cases[] = {
        {"magic", "root_path", 0, "", "Not a valid Mossgrange scan file"},
        {"version 2", "root_path", 0, "", "Unsupported format version: 2"},
        {"version 4", "root_path", 0, "", "Unsupported format version: 4"},
        {"optional tag", "drive_tag", 0, "\x02", ser + "tag for enum is not valid, found 2"},
        {"bool", "node0.is_dir", 0, "\x05",
         ser + "invalid u8 while decoding bool, expected 0 or 1, found 5"},
        {"drive type index", "drive", 0, le32(2),
         ser + "invalid value: integer `2`, expected variant index 0 <= i < 2"},
        {"node state index", "node0.state", 0, le32(3),
         ser + "invalid value: integer `3`, expected variant index 0 <= i < 3"},
        {"skip reason index", "skip.reason", 0, le32(5),
         ser + "invalid value: integer `5`, expected variant index 0 <= i < 5"},
        {"invalid utf-8 byte", "node1.name", 8, "\xFF",
         ser + "string is not valid utf8: invalid utf-8 sequence of 1 bytes from index 0"},
        {"incomplete utf-8", "node1.name", 8, "\xE2",
         ser + "string is not valid utf8: incomplete utf-8 byte sequence from index 0"},
        {"seconds carry overflows", "scan_time", 0, le64(~0ull) + le32(1'000'000'000),
         ser + "overflow deserializing SystemTime epoch offset"},
        {"time beyond the clock", "node1.secs", 0, le64(1ull << 62),
         ser + "overflow deserializing SystemTime"},
        {"huge text length", "root_path", 0, le64(~0ull),
         ser + "io error: failed to fill whole buffer"},
        {"name longer than a node keeps", "node1.name", 0, le64(1u << 20),
         ser + "name of 1048576 bytes is longer than 1048575 bytes"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = golden.str();
        std::string name = c.name;
        // The magic and version rows have empty `bytes`; each is handled by its own branch
        // instead.
        if (name == "magic") {
            bytes[0] = 'X';
        } else if (name.starts_with("version")) {
            // Offsets 4 to 7 hold the version, and 3 is the version written; 2 and 4 check the
            // values on both sides of it.
            bytes.replace(4, 4, le32(name == "version 2" ? 2 : 4));
        } else {
            // The replacement is as long as the bytes it covers, so the file keeps its length and
            // every later offset stays where it was.
            bytes.replace(golden.at(c.mark) + c.offset, c.bytes.size(), c.bytes);
        }
        EXPECT_EQ(error_text(bytes), c.expected);
    }
}

// `encode` writes these names as they are, so the text compared is the decoder's report. The index
// counts bytes from the start of the name: after "ab" it is 2.
TEST(SavedScanFile, LongerUtf8ProblemsGiveTheirLengthAndIndex) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab\xE2\x82(", "invalid utf-8 sequence of 2 bytes from index 2"},
        {"\xF0\x9F\x98(", "invalid utf-8 sequence of 3 bytes from index 0"},
        {"ok\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 2"},  // surrogate
        {"\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 0"},        // overlong
        {"\xF0\x9F\x98", "incomplete utf-8 byte sequence from index 0"},
        {"\xE2\x82\xAC\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 3"},
    };
    for (const auto& [name, expected] : cases) {
        SavedScan scan = sample_scan();
        // Node 2 is "d", whose name is the last string in the tree before the root index.
        scan.tree.set_name(2, name);
        EXPECT_EQ(error_text(encode(scan)),
                  "Serialization error: string is not valid utf8: " + expected);
    }
}

TEST(SavedScanFile, ShortFilesFailAtTheirFirstMissingByte) {
    const std::string golden = golden_bytes().str();
    // Cuts the image at every length from 0 to one byte short of complete.
    for (std::size_t length = 0; length < golden.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(error_text(golden.substr(0, length)),
                  length < 8 ? "IO error: failed to fill whole buffer"
                             : "Serialization error: io error: failed to fill whole buffer");
    }
}

TEST(SavedScanFile, HugeCountsAtTheEndFailWithoutReservingTheirSize) {
    const Bytes golden = golden_bytes();
    // The node count is the u64 that ends where node 0 begins.
    const std::size_t count_at = golden.at("node0") - 8;
    // A count of 2^63-1 followed by no nodes must fail on the missing bytes rather than allocate
    // room for that many nodes.
    EXPECT_EQ(error_text(golden.str().substr(0, count_at) + le64(~0ull >> 1)),
              "Serialization error: io error: failed to fill whole buffer");
    // The longest name a node keeps, announced but never sent.
    EXPECT_EQ(error_text(golden.str().substr(0, count_at) + le64(1) + le64((1u << 20) - 1)),
              "Serialization error: io error: failed to fill whole buffer");
    // A length of 2^64-1 is refused by the name limit before any attempt to read that many bytes.
    EXPECT_EQ(error_text(golden.str().substr(0, count_at) + le64(1) + le64(~0ull)),
              "Serialization error: name of 18446744073709551615 bytes is longer than 1048575 "
              "bytes");
}

// Pushes the nodes as given and takes any root value, even one outside the list, so that `encode`
// writes trees the decoder must refuse.
Tree tree_of(std::vector<Node> nodes, NodeIndex root) {
    Tree tree;
    for (const Node& node : nodes) {
        tree.push_node(node);
    }
    tree.root = root;
    return tree;
}

// Every node built here is a folder named "n", so the cases differ only in their links.
Node folder(std::optional<NodeIndex> parent, std::vector<NodeIndex> children) {
    Node node;
    node.name = "n";
    node.is_dir = true;
    node.parent = parent;
    node.children = std::move(children);
    return node;
}

TEST(SavedScanFile, TreesThatCannotBeWalkedAreRefused) {
    const std::string prefix = "Serialization error: Serialization error: invalid tree: ";
    // Example: in the own-ancestor case nodes 1 and 2 name each other as parent and list each
    // other as child, a cycle that the root never reaches.
    const std::pair<Tree, std::string> cases[] = {
        {tree_of({folder(std::nullopt, {})}, 1), "root 1 is outside the 1 nodes"},
        {tree_of({}, 3), "root 3 is outside the 0 nodes"},
        {tree_of({folder(std::nullopt, {}), folder(7, {})}, 0),
         "node 1 names parent 7 outside the 2 nodes"},
        {tree_of({folder(std::nullopt, {9})}, 0), "node 0 lists child 9 outside the 1 nodes"},
        {tree_of({folder(std::nullopt, {1}), folder(std::nullopt, {})}, 0),
         "node 0 lists child 1, whose parent is not 0"},
        {tree_of({folder(std::nullopt, {1, 1}), folder(0, {})}, 0), "node 0 lists child 1 twice"},
        {tree_of({folder(std::nullopt, {}), folder(0, {})}, 0),
         "node 1 names parent 0, which does not list it"},
        {tree_of({folder(std::nullopt, {}), folder(2, {2}), folder(1, {1})}, 0),
         "node 1 is its own ancestor"},
        {tree_of({folder(0, {0})}, 0), "node 0 is its own ancestor"},
        {tree_of({folder(std::nullopt, {1}), folder(0, {})}, 1), "root 1 names parent 0"},
    };
    for (const auto& [tree, expected] : cases) {
        SavedScan scan = sample_scan();
        scan.tree = tree;
        auto decoded = decode_saved_scan(encode(scan));
        ASSERT_FALSE(decoded.has_value()) << expected;
        EXPECT_EQ(HistoryError::serialization(decoded.error()).display(), prefix + expected);
    }
}

// Whatever a damaged file holds, a tree that is handed out can be walked from every node.
void expect_walkable(const Tree& tree) {
    // The step count is bounded by the number of nodes, so a cycle of parents fails the test
    // instead of looping forever; an `ASSERT` failure returns from this function.
    for (NodeIndex i = 0; i < tree.size(); ++i) {
        std::size_t steps = 0;
        for (auto at = tree.node(i).parent(); at; at = tree.node(*at).parent()) {
            ASSERT_TRUE(tree.contains(*at));
            ASSERT_LE(++steps, tree.size());
        }
        for (std::uint32_t child : tree.node(i).children()) {
            ASSERT_TRUE(tree.contains(child));
        }
    }
}

// The fuzzers start from these files too.
TEST(SavedScanFile, HostileCorpusFilesAreRefusedWithTheirReason) {
    const std::filesystem::path corpus =
        std::filesystem::path(MOSS_SOURCE_DIR) / "fuzz" / "corpus" / "saved_scan";
    const std::string prefix = "Serialization error: Serialization error: ";
    const std::pair<const char*, std::string> cases[] = {
        {"root_with_parent.bin", prefix + "invalid tree: root 1 names parent 0"},
        {"long_name.bin", prefix + "name of 1048576 bytes is longer than 1048575 bytes"},
    };
    for (const auto& [file, expected] : cases) {
        auto read = read_saved_scan(corpus / file);
        ASSERT_FALSE(read.has_value()) << file;
        EXPECT_EQ(read.error().display(), expected);
    }
}

TEST(SavedScanFile, RandomByteChangesNeverCrash) {
    const std::string golden = golden_bytes().str();
    // A fixed seed makes every run change the same bytes, so a failure repeats.
    std::mt19937 random(12345);
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = golden;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) {
            // Each round changes 1 to 4 random bytes of the golden image to random values.
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        }
        auto decoded = decode_saved_scan(bytes);
        // A refused file passes; only a tree that was handed out must be walkable.
        if (decoded) {
            expect_walkable(decoded->tree);
        }
    }
}

}  // namespace
}  // namespace moss
