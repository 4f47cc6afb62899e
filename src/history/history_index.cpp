/*
 * Turns the history index into JSON text and back, and saves and reads the index file. Writing
 * builds one ordered_json object per entry, so keys keep a fixed order; values JSON cannot carry
 * throw Unwritable, which the public writer turns into an error text. Reading parses strictly and
 * picks named fields with record_fields; small readers throw Invalid for a missing field or a
 * wrong type, and parse_history_index returns that text. save and read wrap these with the atomic
 * file, the output buffer and a size-capped read, and report failures as Io or Json history
 * errors.
 */
#include "history/history_index.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "config/json_reader.h"
#include "history/epoch_time.h"
#include "history/output_buffer.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "util/utf8.h"

namespace moss {

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

constexpr const char* kInvalidPathText = "path contains invalid UTF-8 characters";

// A value that cannot be written; reported as the save's JSON error.
struct Unwritable {
    std::string text;
};

// An absent value is written as null rather than left out, so every key is present in the file.
ordered_json optional_text(const std::optional<std::string>& text) {
    return text ? ordered_json(*text) : ordered_json(nullptr);
}

ordered_json fs_info_json(const FilesystemInfo& info) {
    ordered_json out = ordered_json::object();
    out["device_id"] = info.device_id;
    out["fs_type"] = info.fs_type;
    out["total_bytes"] = info.total_bytes;
    out["free_bytes"] = info.free_bytes;
    out["available_bytes"] = info.available_bytes;
    out["block_size"] = info.block_size;
    out["volume_name"] = optional_text(info.volume_name);
    out["device_name"] = optional_text(info.device_name);
    return out;
}

ordered_json entry_json(const HistoryEntry& entry) {
    ordered_json out = ordered_json::object();
    out["id"] = entry.id;
    // JSON strings are UTF-8, so a root path whose native bytes are not valid UTF-8 stops the
    // whole save.
    if (!is_valid_utf8(entry.root_path.native())) {
        throw Unwritable{kInvalidPathText};
    }
    out["root_path"] = entry.root_path.native();
    // The stored time is split into two fields, and a time before 1970 has no such form.
    auto time = to_epoch_time(entry.scan_time);
    if (!time) {
        throw Unwritable{kBeforeEpochText};
    }
    ordered_json scan_time = ordered_json::object();
    scan_time["secs_since_epoch"] = time->secs;
    scan_time["nanos_since_epoch"] = time->nanos;
    out["scan_time"] = std::move(scan_time);
    out["total_size"] = entry.total_size;
    out["file_count"] = entry.file_count;
    out["dir_count"] = entry.dir_count;
    // The drive type is stored by its name.
    out["drive_type"] =
        entry.drive_type ? ordered_json(drive_type_name(*entry.drive_type)) : ordered_json(nullptr);
    out["fs_info"] = entry.fs_info ? fs_info_json(*entry.fs_info) : ordered_json(nullptr);
    return out;
}

// ---- reading ----

struct Invalid {
    std::string text;
};

// Turns a field that record_fields found absent into the "missing field" text with the field's
// name.
const json& required(const json* field, const char* name) {
    if (field == nullptr) {
        throw Invalid{std::string("missing field `") + name + "`"};
    }
    return *field;
}

std::string read_text(const json& value, const char* name) {
    if (!value.is_string()) {
        throw Invalid{std::string("invalid type for `") + name + "`: expected a string"};
    }
    return value.get<std::string>();
}

// Any value json_u64 does not accept as an unsigned 64-bit number is refused with the field's
// name.
std::uint64_t read_u64(const json& value, const char* name) {
    auto number = json_u64(value);
    if (!number) {
        throw Invalid{std::string("invalid value for `") + name + "`: expected u64"};
    }
    return *number;
}

// An absent field and a null both mean no value; any other non-string is refused.
std::optional<std::string> read_optional_text(const json* value, const char* name) {
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return read_text(*value, name);
}

WallTime read_scan_time(const json& value) {
    auto fields = record_fields(value, {"secs_since_epoch", "nanos_since_epoch"}, 2);
    if (!fields) {
        throw Invalid{"scan_time: " + fields.error()};
    }
    std::uint64_t secs = read_u64(required((*fields)[0], "secs_since_epoch"), "secs_since_epoch");
    std::uint64_t nanos =
        read_u64(required((*fields)[1], "nanos_since_epoch"), "nanos_since_epoch");
    // The value is read as u64 and then held to the u32 range. For example, 5,000,000,000 is
    // refused here, while 4,000,000,000 passes and is carried by from_epoch_time into 4 extra
    // seconds.
    if (nanos > UINT32_MAX) {
        throw Invalid{"invalid value for `nanos_since_epoch`: expected u32"};
    }
    auto time = from_epoch_time(secs, static_cast<std::uint32_t>(nanos));
    if (!time) {
        throw Invalid{time.error()};
    }
    return *time;
}

std::optional<DriveType> read_drive_type(const json* value) {
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    // A value that gives no variant name, and a name parse_drive_type does not know, both get the
    // same text.
    auto name = unit_variant_name(*value);
    auto type = name ? parse_drive_type(*name) : std::nullopt;
    if (!type) {
        throw Invalid{"unknown variant of `drive_type`"};
    }
    return type;
}

std::optional<FilesystemInfo> read_fs_info(const json* value) {
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    auto fields = record_fields(*value,
                                {"device_id", "fs_type", "total_bytes", "free_bytes",
                                 "available_bytes", "block_size", "volume_name", "device_name"},
                                1);
    if (!fields) {
        throw Invalid{"fs_info: " + fields.error()};
    }
    const auto& f = *fields;
    FilesystemInfo info;
    info.device_id = read_u64(required(f[0], "device_id"), "device_id");
    // Only device_id is required. A missing fs_type or count keeps FilesystemInfo's default, while
    // a present one must have the right type.
    if (f[1]) {
        info.fs_type = read_text(*f[1], "fs_type");
    }
    // The two tables pair each count field with its name, in the order of field slots 2 to 5.
    std::uint64_t* counts[] = {&info.total_bytes, &info.free_bytes, &info.available_bytes,
                               &info.block_size};
    const char* count_names[] = {"total_bytes", "free_bytes", "available_bytes", "block_size"};
    for (std::size_t i = 0; i < 4; ++i) {
        if (f[2 + i]) {
            *counts[i] = read_u64(*f[2 + i], count_names[i]);
        }
    }
    info.volume_name = read_optional_text(f[6], "volume_name");
    info.device_name = read_optional_text(f[7], "device_name");
    return info;
}

// Every field except drive_type and fs_info must be present, and those two may also be null.
HistoryEntry read_entry(const json& value) {
    auto fields = record_fields(value,
                                {"id", "root_path", "scan_time", "total_size", "file_count",
                                 "dir_count", "drive_type", "fs_info"},
                                8);
    if (!fields) {
        throw Invalid{"entry: " + fields.error()};
    }
    const auto& f = *fields;
    HistoryEntry entry;
    entry.id = read_text(required(f[0], "id"), "id");
    // The path is taken from the text as read. Its UTF-8 was already checked by the JSON parse.
    entry.root_path = std::filesystem::path(read_text(required(f[1], "root_path"), "root_path"));
    entry.scan_time = read_scan_time(required(f[2], "scan_time"));
    entry.total_size = read_u64(required(f[3], "total_size"), "total_size");
    entry.file_count = read_u64(required(f[4], "file_count"), "file_count");
    entry.dir_count = read_u64(required(f[5], "dir_count"), "dir_count");
    entry.drive_type = read_drive_type(f[6]);
    entry.fs_info = read_fs_info(f[7]);
    return entry;
}

}  // namespace

// dump(2) indents with two spaces and adds no trailing newline. Besides Unwritable, dump can throw
// a library exception for a string that is not valid UTF-8, such as an id, and that exception's
// text becomes the error.
Result<std::string, std::string> history_index_to_json(const HistoryIndex& index) {
    try {
        ordered_json entries = ordered_json::array();
        for (const HistoryEntry& entry : index.entries) {
            entries.push_back(entry_json(entry));
        }
        ordered_json document = ordered_json::object();
        document["entries"] = std::move(entries);
        return document.dump(2);
    } catch (const Unwritable& error) {
        return Unexpected(error.text);
    } catch (const std::exception& error) {
        return Unexpected(std::string(error.what()));
    }
}

Result<HistoryIndex, std::string> parse_history_index(std::string_view text) {
    auto document = parse_strict_json(text);
    if (!document) {
        return Unexpected(document.error());
    }
    try {
        // The top level must be a record holding "entries".
        auto top = record_fields(*document, {"entries"}, 1);
        if (!top) {
            return Unexpected("index: " + top.error());
        }
        const json& list = required((*top)[0], "entries");
        if (!list.is_array()) {
            return Unexpected(std::string("invalid type for `entries`: expected an array"));
        }
        HistoryIndex index;
        index.entries.reserve(list.size());
        // One bad entry fails the whole parse, so no partial index is ever returned.
        for (const json& entry : list) {
            index.entries.push_back(read_entry(entry));
        }
        return index;
    } catch (const Invalid& error) {
        return Unexpected(error.text);
    } catch (const std::exception& error) {
        return Unexpected(std::string(error.what()));
    }
}

Result<void, HistoryError> HistoryIndex::save(const std::filesystem::path& index_path) const {
    auto text = history_index_to_json(*this);
    if (!text) {
        return Unexpected(HistoryError::json(text.error()));
    }
    auto file = AtomicFile::create(index_path);
    if (!file) {
        return Unexpected(HistoryError::io(about_file(index_path, file.error())));
    }
    // The buffer hands its bytes to the atomic file through this lambda, which holds the file by
    // reference.
    OutputBuffer buffer(
        [&file](const char* data, std::size_t size) { return file->write(data, size); });
    // Writes of full buffers happen while the index is written out; only the last one is the
    // final flush.
    if (auto written = buffer.write(text->data(), text->size()); !written) {
        return Unexpected(HistoryError::json(about_file(index_path, written.error())));
    }
    // The flush writes the bytes still held in the buffer. A failure here is a file failure and
    // names the file.
    if (auto flushed = buffer.flush(); !flushed) {
        return Unexpected(HistoryError::io(about_file(index_path, flushed.error())));
    }
    // Commit comes last, after every byte is written and flushed. Any earlier return leaves the
    // file uncommitted.
    if (auto committed = file->commit(); !committed) {
        return Unexpected(HistoryError::io(about_file(index_path, committed.error())));
    }
    return {};
}

Result<HistoryIndex, HistoryError> HistoryIndex::read(const std::filesystem::path& index_path) {
    // A file above INDEX_MAX_BYTES, like any other read failure, is reported as Io.
    auto text = read_whole_file(index_path, INDEX_MAX_BYTES);
    if (!text) {
        return Unexpected(HistoryError::io(text.error()));
    }
    // Any break of the reading rules is reported as Json, with the parser's reason as its text.
    auto index = parse_history_index(*text);
    if (!index) {
        return Unexpected(HistoryError::json(index.error()));
    }
    return std::move(*index);
}

}  // namespace moss
