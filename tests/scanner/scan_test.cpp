/*
 * Checks what a scan reports and builds: the event sequence for small cases, error events, links,
 * FIFOs, sparse files, names that are not valid text and whether totals agree with the nodes.
 * ScanConfig takes the number of directory workers, the number of metadata workers and the
 * small-folder threshold, in that order. Folders at or under the threshold have their files read
 * by the directory worker; larger ones are handed to metadata workers. Other cases cover the
 * permission outcomes, stopping, dropping a running scan with and without a keeper, and skipping
 * mount points below the root.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <numeric>
#include <sstream>

#include "platform/fs_mounts.h"
#include "scanner/mount_table.h"
#include "scanner/scan_support.h"
#include "scanner/scanner.h"
#include "support/child_process.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

using test::find_node;
using test::scan_events;
using test::scan_tree;
using testing::make_fifo;
using testing::run_as_nobody;
using testing::running_as_root;
using testing::TempDir;

// "f" + number without the temporary-string concatenation that trips GCC 12's -Wrestrict.
std::string num(const char* prefix, std::size_t n) {
    // Builds prefix plus decimal number, so num("f", 3) gives "f3".
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

template <class E>
std::vector<const E*> events_of(const std::vector<ScanEvent>& events) {
    std::vector<const E*> out;
    for (const auto& e : events) {
        if (const E* v = std::get_if<E>(&e.data)) {
            out.push_back(v);
        }
    }
    return out;
}

TEST(Scan, EmptyFolderGivesRootListingAndFinished) {
    TempDir dir;
    const auto events = scan_events(dir.path(), ScanConfig::for_hdd());
    // An empty root yields exactly three events: the root NewDir, its DirListed and Finished.
    ASSERT_EQ(events.size(), 3u);
    const auto& root = std::get<ScanEvent::NewDir>(events[0].data);
    EXPECT_EQ(root.id, 0u);
    EXPECT_EQ(root.parent, NO_PARENT);
    EXPECT_EQ(root.name, dir.path().filename().string());
    const auto& listed = std::get<ScanEvent::DirListed>(events[1].data);
    EXPECT_EQ(listed.entry_count, 0u);
    EXPECT_TRUE(std::holds_alternative<ScanEvent::Finished>(events[2].data));
    for (const auto& e : events) {
        EXPECT_EQ(e.scan_id, events[0].scan_id);
    }
}

TEST(Scan, ScanIdsGrowByOne) {
    TempDir dir;
    ScanHandle a = start_scan(dir.path(), ScanConfig::for_hdd());
    ScanHandle b = start_scan(dir.path(), ScanConfig::for_hdd());
    // Ids start at 1 or more, and two scans started in a row get consecutive ids.
    EXPECT_GE(a.scan_id, 1u);
    EXPECT_EQ(b.scan_id, a.scan_id + 1);
}

TEST(Scan, RootThatCannotBeListed) {
    TempDir dir;
    const auto events = scan_events(dir.path() / "missing", ScanConfig::for_hdd());
    ASSERT_EQ(events.size(), 3u);
    // The root's own Error event carries id 0 with parent 0 as well, and its message is the system
    // text followed by the error number.
    const auto& err = std::get<ScanEvent::Error>(events[1].data);
    EXPECT_EQ(err.id, 0u);
    EXPECT_EQ(err.parent, 0u);
    EXPECT_EQ(err.name, "missing");
    EXPECT_EQ(err.message, "No such file or directory (os error 2)");
    EXPECT_TRUE(std::holds_alternative<ScanEvent::Finished>(events[2].data));
}

// Without metadata workers a handed-off file is never read, which shows where each file went.
TEST(Scan, SmallFolderThresholdAndOneMoreFile) {
    for (const std::size_t files : {3u, 4u}) {
        TempDir dir;
        for (std::size_t i = 0; i < files; ++i) {
            dir.file(num("f", i), 10);
        }
        ScanHandle handle = start_scan(dir.path(), ScanConfig{1, 0, 3});
        std::size_t file_events = 0;
        bool listed = false;
        while (!listed) {
            auto e = handle.events.recv();
            ASSERT_TRUE(e.has_value());
            // Counts the File events that arrive before the folder's DirListed event.
            file_events += std::holds_alternative<ScanEvent::File>(e->data);
            listed = std::holds_alternative<ScanEvent::DirListed>(e->data);
            if (listed) {
                EXPECT_EQ(std::get<ScanEvent::DirListed>(e->data).entry_count, files);
            }
        }
        // With a threshold of 3, three files count as small and are read inline, while four are
        // handed to the absent metadata workers.
        EXPECT_EQ(file_events, files == 3 ? 3u : 0u) << files << " files";
        // The four-file case can never finish its handed-off files, so the scan is stopped before
        // the workers are joined.
        handle.stop->store(true);
        handle.join_workers();
    }
}

TEST(Scan, LinksAreNeitherFollowedNorCounted) {
    TempDir dir;
    dir.file("target.txt", 5);
    dir.folder("sub");
    dir.file("sub/x", 3);
    std::filesystem::create_symlink("target.txt", dir.path() / "link_file");
    std::filesystem::create_directory_symlink("sub", dir.path() / "link_dir");
    std::filesystem::create_directory_symlink(".", dir.path() / "loop");
    std::filesystem::create_symlink("nowhere", dir.path() / "dangling");
    const auto run = scan_tree(dir.path());
    // The root holds six entries but only target.txt and sub become nodes: the four links are
    // neither counted as expected children nor followed.
    EXPECT_EQ(run.tree.size(), 4u);
    EXPECT_EQ(run.tree.node(0).expected_children(), 2u);
    EXPECT_EQ(run.tree.total_files(), 2u);
    EXPECT_EQ(run.tree.total_dirs(), 2u);
    EXPECT_EQ(run.tree.total_size(), 8u);
}

TEST(Scan, FifoIsCountedAsAFileAndNeverOpened) {
    TempDir dir;
    // Opening a FIFO for reading blocks until a writer appears, so a scan that completes here
    // shows the pipe was measured without being opened.
    ASSERT_TRUE(make_fifo((dir.path() / "pipe").string()));
    const auto run = scan_tree(dir.path());
    const auto pipe = find_node(run.tree, "pipe");
    ASSERT_TRUE(pipe.has_value());
    EXPECT_FALSE(run.tree.node(*pipe).is_dir());
    EXPECT_EQ(run.tree.node(*pipe).size(), 0u);
    EXPECT_EQ(run.tree.total_files(), 1u);
}

TEST(Scan, SparseFileTakesLessOnDisk) {
    TempDir dir;
    { std::ofstream(dir.path() / "sparse"); }
    // 64 << 20 is 67108864 bytes, all of it a hole, so little or nothing is allocated on disk.
    std::filesystem::resize_file(dir.path() / "sparse", 64 << 20);
    dir.file("dense", 5000);
    const auto run = scan_tree(dir.path());
    const NodeRef sparse = run.tree.node(*find_node(run.tree, "sparse"));
    const NodeRef dense = run.tree.node(*find_node(run.tree, "dense"));
    EXPECT_EQ(sparse.size(), 64u << 20);
    EXPECT_LT(sparse.disk_size(), sparse.size());
    EXPECT_EQ(dense.size(), 5000u);
    // Whole blocks are allocated for a written file, so its disk size is at least its 5000 bytes.
    EXPECT_GE(dense.disk_size(), dense.size());
    EXPECT_TRUE(dense.modified().has_value());
}

TEST(Scan, OddNamesAreReadAndShownAsText) {
    TempDir dir;
    // The two bytes make the name invalid as UTF-8, so the tree can only show it in a replaced
    // form.
    const std::string bad = std::string("bad\xff\xfe") + "name";
    dir.folder("with space");
    dir.file("with space/Привет.txt", 7);
    dir.folder(bad);
    dir.file(bad + "/" + bad, 11);
    // A folder over the threshold: its files are read by path in the metadata workers.
    dir.folder("many");
    dir.file("many/" + bad, 13);
    dir.file("many/plain", 1);
    // A threshold of 1 sends the two files of "many" to the metadata workers, while the one-file
    // folders are read inline.
    const auto run = scan_tree(dir.path(), ScanConfig{2, 2, 1});
    // Each invalid byte shows as one replacement character, so lookups use this shown form rather
    // than the bytes on disk.
    const std::string shown = "bad\xEF\xBF\xBD\xEF\xBF\xBDname";
    ASSERT_TRUE(find_node(run.tree, "with space/Привет.txt").has_value());
    const auto inline_file = find_node(run.tree, shown + "/" + shown);
    const auto worker_file = find_node(run.tree, "many/" + shown);
    ASSERT_TRUE(inline_file.has_value());
    ASSERT_TRUE(worker_file.has_value());
    EXPECT_EQ(run.tree.node(*inline_file).size(), 11u);
    EXPECT_EQ(run.tree.node(*worker_file).size(), 13u);
    // 7 + 11 + 13 + 1 = 32 bytes over the four files.
    EXPECT_EQ(run.tree.total_size(), 7u + 11 + 13 + 1);
    // A node's path begins with the scanned folder's own name.
    EXPECT_EQ(run.tree.node_path(*inline_file),
              std::filesystem::path(dir.path().filename()) / shown / shown);
}

TEST(Scan, RootTotalsEqualSumsOverNodes) {
    TempDir dir;
    std::size_t bytes = 1;
    for (int d = 0; d < 6; ++d) {
        // The folders are d0/e0, d1/e1, d2/e0 and so on; folder d gets 20·d files.
        const std::string folder = num("d", d) + num("/e", d % 2);
        dir.folder(folder);
        for (int f = 0; f < 20 * d; ++f) {
            dir.file(folder + num("/f", f), bytes);
            bytes = bytes * 7 % 9001;
        }
    }
    // With a threshold of 50, d3 to d5 (60, 80, 100 files) go to the metadata workers and the rest
    // are read inline, so both paths feed the totals.
    const auto run = scan_tree(dir.path(), ScanConfig{4, 3, 50});
    std::uint64_t size = 0, disk = 0, files = 0, dirs = 0;
    for (NodeIndex i = 0; i < run.tree.size(); ++i) {
        const NodeRef n = run.tree.node(i);
        if (n.name().empty()) {
            continue;
        }
        if (n.is_dir()) {
            ++dirs;
            EXPECT_EQ(n.state(), NodeState::Kind::Done) << n.name();
        } else {
            ++files;
            size += n.size();
            disk += n.disk_size();
        }
    }
    EXPECT_EQ(run.tree.total_size(), size);
    EXPECT_EQ(run.tree.total_disk_size(), disk);
    EXPECT_EQ(run.tree.total_files(), files);
    EXPECT_EQ(run.tree.total_dirs(), dirs);
    EXPECT_EQ(files, 20u * (0 + 1 + 2 + 3 + 4 + 5));
    // One root, six dN folders and six eN folders below them.
    EXPECT_EQ(dirs, 1u + 6 + 6);
}

// Permission cases need a user that root's privileges do not cover.
std::string describe_permission_scan(const std::filesystem::path& root) {
    const auto run = scan_tree(root, ScanConfig{2, 1, 50});
    std::ostringstream out;
    for (const char* rel : {"locked", "noexec", "closed.txt"}) {
        const auto index = find_node(run.tree, rel);
        if (!index) {
            out << rel << " missing\n";
            continue;
        }
        const NodeRef n = run.tree.node(*index);
        // The state is printed as a number; the expected report below reads 2 for the unlisted
        // folder and 1 for the finished ones.
        out << rel << " state=" << static_cast<int>(n.state()) << " files=" << n.file_count()
            << " size=" << n.size() << " msg=" << n.error_message() << "\n";
    }
    // 99 stands in the report for an entry count the root does not have.
    out << "root entries=" << run.tree.node(0).expected_children().value_or(99)
        << " files=" << run.tree.total_files() << "\n";
    return out.str();
}

TEST(Scan, UnreadableFolderAndUnreadableFile) {
    // The temporary folder must be reachable by other users for the scan under user nobody to see
    // it.
    TempDir dir(TempDir::Access::others_may_enter);
    dir.folder("locked");
    dir.file("locked/inside", 4);
    dir.folder("noexec");
    dir.file("noexec/a", 4);
    dir.file("noexec/b", 4);
    dir.file("closed.txt", 6);
    using std::filesystem::perms;
    // No rights on "locked" means it cannot be opened; "noexec" can be listed but its entries
    // cannot be queried; "closed.txt" loses only its read rights.
    std::filesystem::permissions(dir.path() / "locked", perms::none);
    std::filesystem::permissions(dir.path() / "noexec",
                                 perms::owner_read | perms::group_read | perms::others_read);
    std::filesystem::permissions(dir.path() / "closed.txt", perms::none);

    std::optional<std::string> report;
    // Root's privileges would open everything, so the scan runs as nobody and the test is skipped
    // when that cannot be arranged.
    if (running_as_root()) {
        report = run_as_nobody([&] { return describe_permission_scan(dir.path()); });
        if (!report) {
            GTEST_SKIP() << "cannot drop to user nobody here";
        }
    } else {
        report = describe_permission_scan(dir.path());
    }
    // A folder that cannot be opened keeps its Error; a folder that lists but whose entries
    // cannot be queried is Done with no files; a file without read rights is still measured.
    EXPECT_EQ(*report,
              "locked state=2 files=0 size=0 msg=Permission denied (os error 13)\n"
              "noexec state=1 files=0 size=0 msg=\n"
              "closed.txt state=1 files=1 size=6 msg=\n"
              "root entries=3 files=1\n");
}

TEST(Scan, StopFlagEndsALargeScan) {
    TempDir dir;
    for (int d = 0; d < 200; ++d) {
        const std::string folder = num("d", d);
        dir.folder(folder);
        for (int f = 0; f < 30; ++f) {
            dir.file(folder + num("/f", f), 1);
        }
    }
    ScanHandle handle = start_scan(dir.path(), ScanConfig{4, 4, 10});
    // Stopping right after the start leaves a partial tree; the join runs on another thread so
    // that a hang fails after 60 s instead of blocking the test.
    handle.stop->store(true);
    const CliCollection partial = collect_cli_events(handle);
    auto joined = std::async(std::launch::async, [&] { handle.join_workers(); });
    ASSERT_EQ(joined.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // The full tree would be 6201 nodes: the root, 200 folders and 6000 files.
    EXPECT_LE(partial.tree.size(), 1u + 200 + 200 * 30);
    EXPECT_GE(partial.tree.size(), 1u);
}

TEST(Scan, DroppedHandleLetsWorkersEndOnTheirOwn) {
    TempDir dir;
    for (int d = 0; d < 100; ++d) {
        dir.folder(num("d", d) + "/x/y");
    }
    std::weak_ptr<std::atomic<bool>> flag;
    {
        ScanHandle handle = start_scan(dir.path(), ScanConfig{4, 2, 10});
        // The weak pointer observes the shared state's life without keeping it alive.
        flag = handle.stop;
    }
    // The flag is freed with the shared state, when the last worker lets go of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!flag.expired() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(flag.expired());
}

// The scan's workers among this process's threads, by the names they give themselves (a
// sanitizer's own threads come and go besides).
std::size_t scan_workers_running() {
    std::size_t count = 0;
    // Each entry of /proc/self/task is a thread of this process, and its comm file holds the
    // thread's name.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        count += testing::read_text(task.path() / "comm").starts_with("scan_") ? 1 : 0;
    }
    return count;
}

// Worker threads come and go within milliseconds.
constexpr std::chrono::milliseconds kPoll{1};

// The window drops running scans (a tab closed or scanned anew, the window closed): none of the
// workers may be left running, or ending, when the process exits after that.
TEST(Scan, DroppingARunningScanJoinsItsWorkers) {
    TempDir dir;
    for (int d = 0; d < 100; ++d) {
        dir.folder(num("d", d) + "/x/y");
    }
    std::atomic<int> opened{0};
    ScanSeams slow;
    slow.before_open = [&opened](const std::string&) {
        ++opened;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    std::weak_ptr<std::atomic<bool>> flag;
    {
        ScanHandle handle = start_scan(dir.path(), ScanConfig{4, 2, 10}, slow);
        flag = handle.stop;
        // Four directory workers plus two metadata workers make six named threads.
        ASSERT_TRUE(testing::eventually([&] { return scan_workers_running() == 6; },
                                        std::chrono::seconds(60), kPoll));
        // Each opening sleeps 2 ms, so waiting for eight of them catches the scan part-way
        // through.
        ASSERT_TRUE(testing::eventually([&] { return opened.load() >= 8; },
                                        std::chrono::seconds(60), kPoll));
    }
    // Every worker has let go of the shared state by the time the handle is gone.
    EXPECT_TRUE(flag.expired());
    // The tree has 301 folders (the root plus d, x and y for each of 100), so fewer than 300
    // openings shows the drop stopped the scan early.
    EXPECT_LT(opened.load(), 300);
    // The kernel lists a joined thread for a moment after the join, until it has torn it down.
    EXPECT_TRUE(testing::eventually([] { return scan_workers_running() == 0; },
                                    std::chrono::seconds(10), kPoll));
}

// A window hands the workers of a scan it drops to a keeper instead of waiting for them: the drop
// returns while they are still held up, and the keeper joins them all when it goes.
TEST(Scan, ADroppedScansWorkersGoToTheKeeperWithoutAWait) {
    TempDir dir;
    for (int d = 0; d < 20; ++d) {
        dir.folder(num("d", d));
    }
    std::mutex gate;
    // This thread holds the gate, so every worker entering the seam counts itself and then blocks
    // on the lock.
    std::unique_lock closed(gate);
    std::atomic<int> waiting{0};
    ScanSeams held_up;
    held_up.before_open = [&](const std::string&) {
        ++waiting;
        const std::lock_guard pass(gate);
    };
    auto keeper = std::make_shared<StoppedScans>();
    {
        ScanHandle handle = start_scan(dir.path(), ScanConfig{4, 2, 10}, held_up);
        // With a keeper set, the handle's end passes its workers to the keeper instead of joining
        // them here.
        handle.stopped_into = keeper;
        ASSERT_TRUE(testing::eventually([&] { return waiting.load() >= 1; },
                                        std::chrono::seconds(60), kPoll));
    }
    // Idle workers end at the stop; those held up are still there.
    EXPECT_EQ(keeper->held(), 1u);
    EXPECT_GE(scan_workers_running(), 1u);
    // The gate must open before the keeper goes: joining workers still blocked on a lock this
    // thread holds would never return.
    closed.unlock();
    keeper.reset();
    EXPECT_TRUE(testing::eventually([] { return scan_workers_running() == 0; },
                                    std::chrono::seconds(10), kPoll));
}

TEST(Scan, WorkersStoppedBeforeTheFirstJobListNothing) {
    auto shared = std::make_shared<ScanShared>();
    // The stop is set before any loop runs, and both loops run on this thread and return without a
    // single event.
    shared->stop->store(true);
    auto [event_tx, event_rx] = make_channel<ScanEvent>();
    auto [dir_tx, dir_rx] = make_channel<DirJob>();
    auto [file_tx, file_rx] = make_channel<FileJob>();
    // One root job is queued, so the directory loop would have work to do if it ignored the stop.
    dir_tx.send(DirJob{"/", 0});
    dir_worker_loop(shared, dir_rx, dir_tx, file_tx, event_tx);
    metadata_worker_loop(shared, file_rx, event_tx);
    event_tx.reset();
    std::optional<ScanEvent> e;
    // Disconnected rather than Timeout shows that no event was queued and that no sender outlived
    // the loops.
    EXPECT_EQ(event_rx.try_recv(e), RecvStatus::Disconnected);
}

TEST(Scan, MountPointsBelowTheRootAreSkipped) {
    std::vector<MountEntry> below_dev;
    for (const MountEntry& m : read_mount_table()) {
        if (m.mount_point == "/dev/shm" || m.mount_point == "/dev/pts") {
            below_dev.push_back(m);
        }
    }
    if (below_dev.empty()) {
        GTEST_SKIP() << "no mount point below /dev here";
    }
    // A threshold of 1000 keeps /dev's entries with the directory workers.
    const auto run = scan_tree("/dev", ScanConfig{2, 1, 1000});
    for (const MountEntry& m : below_dev) {
        // substr(5) strips "/dev/", leaving the name below the scanned root, such as "shm".
        const auto index = find_node(run.tree, m.mount_point.substr(5));
        ASSERT_TRUE(index.has_value()) << m.mount_point;
        const NodeRef n = run.tree.node(*index);
        EXPECT_TRUE(n.is_dir());
        EXPECT_EQ(n.state(), NodeState::Kind::Done);
        // The mount point appears as a finished folder with no children: it is noted but not
        // entered.
        EXPECT_TRUE(n.children().empty());
        bool listed = false;
        for (const SkippedEntry& s : run.skipped) {
            // Skipped paths begin with the root's own name, "dev", followed by the rest of the
            // mount point.
            if (s.path == "dev" + m.mount_point.substr(4)) {
                listed = true;
                EXPECT_EQ(s.name, m.mount_point.substr(5));
                EXPECT_EQ(s.reason, skip_reason_for_fs_type(m.fs_type));
            }
        }
        EXPECT_TRUE(listed) << m.mount_point;
    }
}

}  // namespace
}  // namespace moss
