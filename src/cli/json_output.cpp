/*
 * Turns a finished scan tree into the console JSON document. build_cli_json copies the tree's
 * totals, and one CliJsonEntry per direct child of the root, into plain records. json_text
 * serialises those records with ordered_json, so keys keep the order they are set in, and
 * print_json writes the text to standard output. A serialisation failure goes to standard error
 * instead and is not reported as an output failure.
 */
#include <limits>
#include <nlohmann/json.hpp>

#include "cli/console.h"
#include "cli/outputs.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {
namespace {

using Json = nlohmann::ordered_json;

// JSON numbers stop at 64 bits; no scan lasts long enough to reach that.
std::uint64_t clamp_to_u64(ScanMillis value) {
    // Example: a value of 2^64 gives 2^64 − 1; any value at or below the maximum converts exactly.
    constexpr auto max = std::numeric_limits<std::uint64_t>::max();
    return value > max ? max : static_cast<std::uint64_t>(value);
}

// The counts are set only for folders, so the JSON leaves them out for files; the error text is
// set only for a node in the Error state.
CliJsonEntry entry_of(const NodeRef& node) {
    CliJsonEntry entry;
    entry.name = std::string(node.name());
    entry.size = node.size();
    entry.size_human = format_size(entry.size);
    entry.disk_size = node.disk_size();
    entry.disk_size_human = format_size(entry.disk_size);
    entry.is_dir = node.is_dir();
    if (entry.is_dir) {
        entry.file_count = node.file_count();
        entry.dir_count = node.dir_count();
    }
    if (node.state() == NodeState::Kind::Error)
        entry.error = std::string(node.error_message());
    return entry;
}

// An optional field that is empty produces no key at all, not a null.
Json to_json(const CliJsonEntry& entry) {
    Json j;
    j["name"] = entry.name;
    j["size"] = entry.size;
    j["size_human"] = entry.size_human;
    j["disk_size"] = entry.disk_size;
    j["disk_size_human"] = entry.disk_size_human;
    j["is_dir"] = entry.is_dir;
    if (entry.file_count)
        j["file_count"] = *entry.file_count;
    if (entry.dir_count)
        j["dir_count"] = *entry.dir_count;
    if (entry.error)
        j["error"] = *entry.error;
    return j;
}

// The children key appears only when build_cli_json filled the list; a filled list whose entries
// were all outside the arena still gives an empty array.
Json to_json(const CliJsonOutput& output) {
    Json j;
    j["path"] = output.path;
    j["total_size"] = output.total_size;
    j["total_size_human"] = output.total_size_human;
    j["total_disk_size"] = output.total_disk_size;
    j["total_disk_size_human"] = output.total_disk_size_human;
    j["file_count"] = output.file_count;
    j["dir_count"] = output.dir_count;
    j["skipped_count"] = output.skipped_count;
    j["scan_time_ms"] = clamp_to_u64(output.scan_time_ms);
    if (output.children) {
        Json children = Json::array();
        for (const auto& entry : *output.children)
            children.push_back(to_json(entry));
        j["children"] = std::move(children);
    }
    return j;
}

}  // namespace

CliJsonOutput build_cli_json(const Tree& tree, std::uint64_t skipped_count,
                             const std::filesystem::path& path, ScanMillis scan_ms) {
    CliJsonOutput output;
    // Unlike the summary, control characters are kept here; the serialiser escapes them.
    output.path = lossy_utf8(path.native());
    output.total_size = tree.total_size();
    output.total_size_human = format_size(output.total_size);
    output.total_disk_size = tree.total_disk_size();
    output.total_disk_size_human = format_size(output.total_disk_size);
    output.file_count = tree.total_files();
    output.dir_count = tree.total_dirs();
    output.skipped_count = skipped_count;
    output.scan_time_ms = scan_ms;
    const auto root = tree.root_node();
    // An empty tree or a root without children leaves `children` unset, so the key is left out of
    // the document.
    if (root && root->has_children()) {
        std::vector<CliJsonEntry> children;
        for (const auto child : root->children()) {
            // A damaged tree may list an index outside the arena; there is nothing to show for it.
            if (tree.contains(child))
                children.push_back(entry_of(tree.node(child)));
        }
        output.children = std::move(children);
    }
    return output;
}

// Any exception the serialiser still throws becomes the error text rather than leaving this
// function.
Result<std::string, std::string> json_text(const CliJsonOutput& output) {
    try {
        // Names are already text, but a stray invalid byte must never break the document.
        return to_json(output).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        return Unexpected(std::string(e.what()));
    }
}

std::optional<int> print_json(const Tree& tree, std::uint64_t skipped_count,
                              const std::filesystem::path& path, ScanMillis scan_ms) {
    const auto text = json_text(build_cli_json(tree, skipped_count, path, scan_ms));
    // A serialisation failure is reported on standard error but yields no error number, so run_cli
    // still exits 0 for it; only a failed write to standard output counts.
    if (!text) {
        print_err("Error serializing JSON: " + text.error() + "\n");
        return std::nullopt;
    }
    return print_out(*text);
}

}  // namespace moss
