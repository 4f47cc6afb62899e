/*
 * Encodes a scan in the order the reader expects. Encoder turns each value into its raw bytes
 * through OutputBuffer and remembers the first failed write, and write_saved_scan checks for that
 * error only once all fields are sent, then flushes. An optional is a 0 or 1 byte, followed by the
 * value when it is 1; a text is its u64 byte length followed by the bytes.
 */
#include <bit>
#include <cstring>

#include "history/epoch_time.h"
#include "history/saved_scan.h"
#include "util/utf8.h"

namespace moss {

namespace {

// Integers and doubles are copied from memory as they are, which gives the file's little-endian
// order only on such a machine.
static_assert(std::endian::native == std::endian::little, "the byte order below assumes it");

// Appends the encodings; the first failed write is kept and later writes are dropped.
class Encoder {
  public:
    explicit Encoder(OutputBuffer& out) : out_(out) {}

    // Once a write fails, every later one is dropped, so the field writers need no checks of their
    // own.
    void bytes(const void* data, std::size_t size) {
        if (!error_.empty()) {
            return;
        }
        if (auto written = out_.write(data, size); !written) {
            error_ = "io error: " + written.error();
        }
    }
    void u8(std::uint8_t value) { bytes(&value, 1); }
    void u32(std::uint32_t value) { bytes(&value, 4); }
    void u64(std::uint64_t value) { bytes(&value, 8); }
    void f64(double value) { bytes(&value, 8); }
    void text(std::string_view value) {
        u64(value.size());
        bytes(value.data(), value.size());
    }
    void time(const EpochTime& value) {
        u64(value.secs);
        u32(value.nanos);
    }
    template <class T, class F>
    void optional(const std::optional<T>& value, F&& write) {
        u8(value ? 1 : 0);
        if (value) {
            write(*value);
        }
    }

    const std::string& error() const { return error_; }

  private:
    OutputBuffer& out_;
    std::string error_;
};

void write_fs_info(Encoder& e, const FilesystemInfo& info) {
    e.u64(info.device_id);
    e.text(info.fs_type);
    e.u64(info.total_bytes);
    e.u64(info.free_bytes);
    e.u64(info.available_bytes);
    e.u64(info.block_size);
    auto text = [&e](const std::string& value) { e.text(value); };
    e.optional(info.volume_name, text);
    e.optional(info.device_name, text);
}

// The order of fields must match read_node exactly, since the format has no field names.
void write_node(Encoder& e, const NodeRef& node) {
    e.text(node.name());
    e.u64(node.size());
    e.u64(node.disk_size());
    e.u64(node.file_count());
    e.u64(node.dir_count());
    // One odd timestamp must not lose the whole scan: a time before 1970 is left out.
    std::optional<EpochTime> modified;
    if (auto time = node.modified()) {
        modified = to_epoch_time(*time);
    }
    e.optional(modified, [&e](const EpochTime& t) { e.time(t); });
    e.u8(node.is_dir() ? 1 : 0);
    e.optional(node.parent(), [&e](NodeIndex parent) { e.u64(parent); });
    // The child list is optional in the format; its tag is written by hand because children()
    // returns a ChildList, not an optional.
    e.u8(node.has_children() ? 1 : 0);
    if (node.has_children()) {
        ChildList children = node.children();
        // Children are held as 32-bit indexes but written as u64, the width the reader expects.
        e.u64(children.size());
        for (std::uint32_t child : children) {
            e.u64(child);
        }
    }
    // The state goes as a u32 variant index; the reader takes 0, 1 and 2 as pending, done and
    // error.
    e.u32(static_cast<std::uint32_t>(node.state()));
    if (node.state() == NodeState::Kind::Error) {
        e.text(node.error_message());
    }
    e.optional(node.expected_children(), [&e](std::uint64_t count) { e.u64(count); });
    e.u64(node.received_children());
}

void write_skipped(Encoder& e, const SkippedEntry& entry) {
    e.text(entry.path);
    e.text(entry.name);
    e.u32(static_cast<std::uint32_t>(entry.reason.kind));
    if (entry.reason.has_payload()) {
        e.text(entry.reason.payload);
    }
    e.optional(entry.fs_info, [&e](const FilesystemInfo& info) { write_fs_info(e, info); });
}

}  // namespace

SavedScanView view_of(const SavedScan& scan) {
    return SavedScanView{scan.root_path,     scan.scan_time, scan.total_size, scan.total_disk_size,
                         scan.file_count,    scan.dir_count, scan.drive_type, scan.tree,
                         scan.scan_duration, scan.skipped,   scan.fs_info};
}

Result<void, SavedScanError> write_saved_scan(OutputBuffer& out, const SavedScanView& scan) {
    Encoder e(out);
    e.bytes(kSavedScanMagic, sizeof kSavedScanMagic);
    e.u32(kSavedScanVersion);
    // A path that is not UTF-8 is refused before any of it is written.
    if (!is_valid_utf8(scan.root_path.native())) {
        return Unexpected(SavedScanError::encoding("path contains invalid UTF-8 characters"));
    }
    e.text(scan.root_path.native());
    auto scan_time = to_epoch_time(scan.scan_time);
    if (!scan_time) {
        return Unexpected(SavedScanError::encoding(kBeforeEpochText));
    }
    e.time(*scan_time);
    e.u64(scan.total_size);
    e.u64(scan.total_disk_size);
    e.u64(scan.file_count);
    e.u64(scan.dir_count);
    e.optional(scan.drive_type, [&e](DriveType type) { e.u32(static_cast<std::uint32_t>(type)); });
    e.u64(scan.tree.size());
    // The loop stops after the first failed write, since nothing more would be written; the fields
    // after it are still passed to the Encoder and dropped.
    for (NodeIndex i = 0; i < scan.tree.size() && e.error().empty(); ++i) {
        write_node(e, scan.tree.node(i));
    }
    e.u64(scan.tree.root);
    e.f64(scan.scan_duration);
    e.u64(scan.skipped.size());
    for (const SkippedEntry& entry : scan.skipped) {
        write_skipped(e, entry);
    }
    e.optional(scan.fs_info, [&e](const FilesystemInfo& info) { write_fs_info(e, info); });
    // Only here does a failed write surface: a failed full-buffer write is Encoding, while the
    // final flush below is Io.
    if (!e.error().empty()) {
        return Unexpected(SavedScanError::encoding(e.error()));
    }
    if (auto flushed = out.flush(); !flushed) {
        return Unexpected(SavedScanError::io(flushed.error()));
    }
    return {};
}

Result<void, SavedScanError> write_saved_scan(OutputBuffer& out, const SavedScan& scan) {
    return write_saved_scan(out, view_of(scan));
}

}  // namespace moss
