// A small saved scan used by the history tests: a folder with one file, one empty folder whose
// listing failed, and one skipped mount.
#pragma once

#include <chrono>
#include <cstring>
#include <string>

#include "history/saved_scan.h"

namespace moss::testing {

// Adds the seconds and nanoseconds before the cast, so a negative `secs` gives a time before the
// epoch; the tests use that to reach the writer's before-epoch cases.
inline WallTime epoch_time(std::int64_t secs, std::int64_t nanos) {
    return WallTime(std::chrono::duration_cast<WallTime::duration>(
        std::chrono::seconds(secs) + std::chrono::nanoseconds(nanos)));
}

// Nodes are pushed in index order, so the root's children {1, 2} and the parent 0 of the other two
// nodes refer to nodes that exist. The root's totals are the sums below it: size 5 and disk size 8
// come from "a", and dir_count 2 is its own 1 plus the 1 of "d".
inline Tree sample_tree() {
    Tree tree;
    Node root;
    root.name = "r";
    root.size = 5;
    root.disk_size = 8;
    root.file_count = 1;
    root.dir_count = 2;
    root.is_dir = true;
    root.children = std::vector<NodeIndex>{1, 2};
    root.state = NodeState::done();
    root.expected_children = 2;
    root.received_children = 2;
    tree.push_node(root);

    Node file;
    file.name = "a";
    file.size = 5;
    file.disk_size = 8;
    file.file_count = 1;
    file.modified = epoch_time(1, 500);
    file.parent = 0;
    file.state = NodeState::done();
    tree.push_node(file);

    Node folder;
    folder.name = "d";
    folder.dir_count = 1;
    folder.is_dir = true;
    folder.parent = 0;
    // An empty list that is present, unlike the file's list, which is left unset; the golden bytes
    // write the two differently (tag 1 and length 0, against tag 0).
    folder.children = std::vector<NodeIndex>{};
    folder.state = NodeState::error("x");
    tree.push_node(folder);
    // Set after the pushes, since index 0 names the first node pushed.
    tree.root = 0;
    return tree;
}

// The scan-level totals repeat the root node's totals, and the one skipped entry carries a
// network-share reason with "nfs" and no value in its last field.
inline SavedScan sample_scan() {
    SavedScan scan;
    scan.root_path = "/t";
    scan.scan_time = epoch_time(2, 100);
    scan.total_size = 5;
    scan.total_disk_size = 8;
    scan.file_count = 1;
    scan.dir_count = 2;
    scan.drive_type = DriveType::HDD;
    scan.tree = sample_tree();
    scan.scan_duration = 0.5;
    scan.skipped.push_back(
        SkippedEntry{"/t/m", "m", SkipReason::network_share("nfs"), std::nullopt});
    scan.fs_info = FilesystemInfo{};
    return scan;
}

// Every node field by field, through the loose form.
inline bool same_tree(const Tree& a, const Tree& b) {
    // Checking size and root first keeps every `node(i)` below within both trees.
    if (a.size() != b.size() || a.root != b.root) {
        return false;
    }
    for (NodeIndex i = 0; i < a.size(); ++i) {
        // Whole nodes are compared in their loose form, so every field counts, not only what the
        // tree's accessors show.
        if (!(a.node(i).to_node() == b.node(i).to_node())) {
            return false;
        }
    }
    return true;
}

inline bool same_scan(const SavedScan& a, const SavedScan& b) {
    return a.root_path == b.root_path && a.scan_time == b.scan_time &&
           a.total_size == b.total_size && a.total_disk_size == b.total_disk_size &&
           a.file_count == b.file_count && a.dir_count == b.dir_count &&
           a.drive_type == b.drive_type && same_tree(a.tree, b.tree) &&
           std::memcmp(&a.scan_duration, &b.scan_duration, sizeof(double)) == 0 &&
           a.skipped == b.skipped && a.fs_info == b.fs_info;
}

// The bytes `write_saved_scan` produces for a scan, kept in memory.
inline std::string encode(const SavedScan& scan) {
    std::string bytes;
    // The sink appends every chunk and never fails, so any error that comes back was raised while
    // encoding.
    OutputBuffer out([&bytes](const char* data, std::size_t size) -> Result<void, std::string> {
        bytes.append(data, size);
        return {};
    });
    auto written = write_saved_scan(out, scan);
    // A failure comes back as text in the same string, so a test can compare the failure message
    // with `EXPECT_EQ` just as it compares bytes.
    return written ? bytes : std::string("write failed: ") + written.error().display();
}

}  // namespace moss::testing
