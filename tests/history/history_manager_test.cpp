/*
 * Checks HistoryManager against a real history folder under a temporary home: opening, adding,
 * loading, deleting and clearing scans, and what each leaves on disk. Changes work under
 * index.lock and read the index afresh. After failures from unreadable indexes, read-only folders,
 * file size limits and locks held elsewhere, the tests count the folder's files (index.json,
 * index.lock and one .bin per entry). Forked children and second managers act as other instances,
 * to show that concurrent adds, deletes and clears leave every entry its file and no file without
 * an entry.
 */
#include "history/history_manager.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_lock.h"

#include "config/test_env.h"
#include "history/sample_scan.h"
#include "support/broken_index.h"
#include "support/child_process.h"

namespace moss {
namespace {

using testing::TempDir;

class History : public ::testing::Test {
  protected:
    // env is built by home_env from this temporary home, and HistoryManager::open derives dir from
    // it, as the first-start test checks.
    TempDir home;
    EnvLookup env = testing::home_env(home.path());
    std::filesystem::path dir = home.path() / ".local" / "share" / "mossgrange" / "history";
    std::filesystem::path index_file = dir / "index.json";

    HistoryManager open_ok() {
        auto opened = HistoryManager::open(env);
        EXPECT_TRUE(opened.has_value()) << opened.error().display();
        return std::move(*opened);
    }

    // Every add here saves the sample scan's skipped list, zeroed filesystem facts, HDD and 1.25
    // s, so the load checks below can expect those values.
    Result<void, HistoryError> add(HistoryManager& history, const std::filesystem::path& root,
                                   const Tree& tree = testing::sample_tree()) {
        return history.add_scan(root, tree, testing::sample_scan().skipped, FilesystemInfo{},
                                DriveType::HDD, 1.25);
    }
};

// Opening alone creates the folder but writes no index and no lock file: the folder stays empty
// until the first change.
TEST_F(History, FirstStartCreatesTheFolderAndWritesNothing) {
    HistoryManager history = open_ok();
    EXPECT_EQ(history.history_dir(), dir);
    EXPECT_EQ(history.index_path(), index_file);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(history.entries().empty());
    EXPECT_EQ(testing::count_entries(dir), 0u);
}

// An environment with nothing set gives no data folder, and open fails with this text.
TEST_F(History, NoFoldersMeansNoDataDir) {
    auto opened = HistoryManager::open(testing::fixed_env({}));
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().display(), "Could not determine application data directory");
}

// Each text is refused as an index: empty, not JSON, trailing text, an entry lacking required
// keys, and a NUL followed by more bytes. Opening fails as a Json error that names the file, and
// the file keeps its bytes.
TEST_F(History, UnreadableIndexTurnsHistoryOffAndStaysUntouched) {
    for (std::string text :
         {std::string(""), std::string("not json"), std::string("{\"entries\": []} x"),
          std::string("{\"entries\": [{\"id\": \"x\"}]}"),
          std::string("{\"entries\": []}") + '\0' + "garbage{{{"}) {
        testing::write_text(index_file, text);
        auto opened = HistoryManager::open(env);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().kind, HistoryError::Kind::Json);
        // The user who is told must know which file to repair.
        EXPECT_TRUE(
            opened.error().display().starts_with("JSON error: " + index_file.string() + ": "))
            << opened.error().display();
        EXPECT_EQ(testing::read_text(index_file), text);
    }
}

// A regular file where the history folder belongs makes open fail with an Io error that carries
// the OS text and code (ENOTDIR, 20).
TEST_F(History, FolderInTheWayOfTheHistoryTurnsItOff) {
    testing::write_text(dir, "a file where the folder should be");
    auto opened = HistoryManager::open(env);
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().kind, HistoryError::Kind::Io);
    EXPECT_EQ(opened.error().display(),
              "IO error: " + dir.string() + ": Not a directory (os error 20)");
}

// The index cut short while the history is open (by another tool, or a disk error): no change
// writes over it, so the entries it still holds can be recovered.
TEST_F(History, AnIndexThatTurnsUnreadableIsNeverWrittenOver) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/kept").has_value());
    const std::string id = history.entries()[0].id;
    const std::string whole = testing::read_text(index_file);
    // Half of a valid index is unreadable JSON, so every later change must fail on its fresh read
    // before it saves.
    const std::string cut = whole.substr(0, whole.size() / 2);
    testing::write_text(index_file, cut);
    const std::string reason = "JSON error: " + index_file.string() + ": ";

    const std::vector<std::pair<const char*, std::function<Result<void, HistoryError>()>>> changes{
        {"add", [&] { return add(history, "/new"); }},
        {"delete", [&] { return history.delete_entry(id); }},
        {"clear", [&] { return history.clear_all(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        auto changed = change();
        ASSERT_FALSE(changed.has_value());
        EXPECT_TRUE(changed.error().display().starts_with(reason)) << changed.error().display();
        EXPECT_EQ(testing::read_text(index_file), cut);
        ASSERT_EQ(history.entries().size(), 1u);
        EXPECT_EQ(history.entries()[0].id, id);
        // index.json, its lock and the one saved scan: the refused save left no file.
        EXPECT_EQ(testing::count_entries(dir), 3u);
        EXPECT_TRUE(std::filesystem::exists(*history.scan_path(id)));
    }
}

// Each way an index can be there and not be read, both at start and while the history is open:
// the failure names the index and gives the reason, no change goes through, and no file in the
// folder is touched. Once the index is mended, changes go through again.
TEST_F(History, AnIndexThatCannotBeLookedAtOrReadIsToldWithItsFileAndKept) {
    // Holds the names of broken indexes whose checks could not run because root rights could not
    // be dropped. If any are listed, the test is reported as skipped after the loop.
    std::vector<std::string> skipped;
    for (const testing::BrokenIndex& broken : testing::broken_indexes()) {
        SCOPED_TRACE(broken.name);
        std::filesystem::remove_all(dir);
        HistoryManager history = open_ok();
        ASSERT_TRUE(add(history, "/kept").has_value());
        const std::string id = history.entries()[0].id;
        const std::string whole = testing::read_text(index_file);
        // broken.make turns the index into one of its unreadable forms. The folder_record taken
        // just after is compared once the checks end, to prove that no file in the folder changed.
        broken.make(dir);
        const auto before = testing::folder_record(dir);
        const std::string reason = broken.reason(dir);

        // Runs where the folder's rights count; the mismatches as text, empty when all holds.
        const auto check = [&]() -> std::string {
            std::string wrong;
            const auto told = [&](const char* what, const std::string& text) {
                // With whole_reason the failure text must equal the reason. Otherwise it must
                // begin with the reason and add more after it.
                const bool right = broken.whole_reason
                                       ? text == reason
                                       : text.starts_with(reason) && text.size() > reason.size();
                if (!right) {
                    wrong += std::string(what) + ": " + text + "\n";
                }
            };
            auto opened = HistoryManager::open(env);
            told("open", opened ? "opened" : opened.error().display());
            for (const auto& [what, change] :
                 std::vector<std::pair<const char*, std::function<Result<void, HistoryError>()>>>{
                     {"delete", [&] { return history.delete_entry(id); }},
                     {"clear", [&] { return history.clear_all(); }}}) {
                auto changed = change();
                told(what, changed ? "done" : changed.error().display());
                const auto& failure = history.index_failure();
                told("index failure", failure ? failure->display() : "none");
            }
            // A save may fail on its own file first; either way it names a file of the folder.
            auto added = add(history, "/new");
            // An add may fail on the scan file before it reaches the index, so any error that
            // names a path inside the folder is accepted, and a success is not.
            if (added || added.error().display().find(dir.string() + "/") == std::string::npos) {
                wrong += "add: " + (added ? std::string("done") : added.error().display()) + "\n";
            }
            if (history.entries().size() != 1 || history.entries()[0].id != id) {
                wrong += "the list changed\n";
            }
            return wrong;
        };
        // check_broken_index runs check where the folder's rights apply. It returns no value when
        // it could not do so, which marks the case as skipped; an empty string means every check
        // held.
        const auto wrong = testing::check_broken_index(broken, home.path(), check);
        if (!wrong) {
            skipped.push_back(broken.name);
        }
        EXPECT_EQ(wrong.value_or(""), "");
        EXPECT_EQ(testing::folder_record(dir), before);

        // Writing the whole text back mends the index: the next delete succeeds and index_failure
        // clears, so the failure is not kept once the file reads again.
        testing::mend_index(dir, whole);
        EXPECT_TRUE(history.delete_entry(id).has_value());
        EXPECT_FALSE(history.index_failure().has_value());
        EXPECT_TRUE(history.entries().empty());
    }
    if (!skipped.empty()) {
        GTEST_SKIP() << "cannot drop root rights here for: " << skipped[0];
    }
}

// Only a name that does not exist means no index: the history opens empty and the first save
// writes it.
TEST_F(History, NoIndexFileOpensEmpty) {
    std::filesystem::create_directories(dir);
    HistoryManager history = open_ok();
    EXPECT_TRUE(history.entries().empty());
    EXPECT_FALSE(history.index_failure().has_value());
    ASSERT_TRUE(add(history, "/a").has_value());
    EXPECT_EQ(open_ok().entries(), history.entries());
}

TEST_F(History, AddedScansComeFirstAndSurviveARestart) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/first").has_value());
    ASSERT_TRUE(add(history, "/second").has_value());
    ASSERT_EQ(history.entries().size(), 2u);
    const HistoryEntry& newest = history.entries()[0];
    EXPECT_EQ(newest.root_path, "/second");
    EXPECT_EQ(history.entries()[1].root_path, "/first");
    // The id must be a version-4 UUID in lower-case hex: the third group starts with 4, and the
    // fourth group starts with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        newest.id,
        std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << newest.id;
    EXPECT_NE(newest.id, history.entries()[1].id);
    EXPECT_EQ(newest.total_size, 5u);
    EXPECT_EQ(newest.file_count, 1u);
    EXPECT_EQ(newest.dir_count, 2u);
    EXPECT_EQ(newest.drive_type, DriveType::HDD);
    EXPECT_EQ(newest.fs_info, FilesystemInfo{});
    // find_entry returns a pointer into the manager's own list, the same object as entries()[0],
    // and null for an unknown id.
    EXPECT_EQ(history.find_entry(newest.id), &newest);
    EXPECT_EQ(history.find_entry("nope"), nullptr);

    auto saved = history.load_scan(newest.id);
    ASSERT_TRUE(saved.has_value()) << saved.error().display();
    EXPECT_EQ(saved->root_path, "/second");
    EXPECT_EQ(saved->scan_time, newest.scan_time);
    // The saved scan carries the sample tree's disk size, 8, beside the entry's total_size of 5.
    EXPECT_EQ(saved->total_disk_size, 8u);
    EXPECT_EQ(saved->drive_type, DriveType::HDD);
    EXPECT_EQ(saved->scan_duration, 1.25);
    EXPECT_TRUE(testing::same_tree(saved->tree, testing::sample_tree()));
    EXPECT_EQ(saved->skipped, testing::sample_scan().skipped);

    // index.json, its lock file, two .bin files and nothing else.
    EXPECT_EQ(testing::count_entries(dir), 4u);
    HistoryManager reopened = open_ok();
    EXPECT_EQ(reopened.entries(), history.entries());
}

// An empty tree saves and loads back with no nodes, and the entry's totals are 0 rather than an
// error.
TEST_F(History, EmptyTreeGivesZeroTotals) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/empty", Tree()).has_value());
    EXPECT_EQ(history.entries()[0].total_size, 0u);
    EXPECT_EQ(history.entries()[0].dir_count, 0u);
    auto saved = history.load_scan(history.entries()[0].id);
    ASSERT_TRUE(saved.has_value()) << saved.error().display();
    EXPECT_EQ(saved->tree.size(), 0u);
}

TEST_F(History, DeletingRemovesTheEntryAndItsFile) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    ASSERT_TRUE(add(history, "/b").has_value());
    // entries()[1] is the older add, /a, so after the delete only /b remains.
    const std::string id = history.entries()[1].id;
    const auto file = *history.scan_path(id);
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(history.delete_entry(history.entries()[1].id).has_value());
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(history.entries().size(), 1u);
    EXPECT_EQ(history.entries()[0].root_path, "/b");
    EXPECT_EQ(open_ok().entries(), history.entries());
}

TEST_F(History, DeletingAMissingEntryIsNotFound) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    auto deleted = history.delete_entry("nope");
    ASSERT_FALSE(deleted.has_value());
    EXPECT_EQ(deleted.error().display(), "History entry not found: nope");
    EXPECT_EQ(history.entries().size(), 1u);
}

// A scan file that is already gone counts as deleted: the entry goes and the index is saved as the
// empty list.
TEST_F(History, DeletingAnEntryWhoseFileIsGoneSucceeds) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string id = history.entries()[0].id;
    std::filesystem::remove(*history.scan_path(id));
    ASSERT_TRUE(history.delete_entry(id).has_value());
    EXPECT_TRUE(history.entries().empty());
    EXPECT_EQ(testing::read_text(index_file), "{\n  \"entries\": []\n}");
}

// clear_all removes the other file and empties both the list and the index, yet still reports the
// file it could not remove, as an Io error with EISDIR (21).
TEST_F(History, ClearingKeepsGoingPastAFileThatCannotBeRemoved) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    ASSERT_TRUE(add(history, "/b").has_value());
    const auto stuck = *history.scan_path(history.entries()[0].id);
    const auto other = *history.scan_path(history.entries()[1].id);
    // A non-empty folder under the file's name cannot be removed as a file, even by root.
    std::filesystem::remove(stuck);
    testing::write_text(stuck / "inside", "x");
    auto cleared = history.clear_all();
    // The list and the index are empty, but the file left behind is reported.
    ASSERT_FALSE(cleared.has_value());
    EXPECT_EQ(cleared.error().kind, HistoryError::Kind::Io);
    EXPECT_EQ(cleared.error().display(),
              "IO error: " + stuck.string() + ": Is a directory (os error 21)");
    EXPECT_TRUE(history.entries().empty());
    EXPECT_TRUE(std::filesystem::exists(stuck));
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(testing::read_text(index_file), "{\n  \"entries\": []\n}");
}

// Unlike a missing file, a scan path that cannot be removed makes delete_entry fail with the Io
// text.
TEST_F(History, DeletingAnEntryWhoseFileCannotBeRemovedIsAnError) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string id = history.entries()[0].id;
    const auto stuck = *history.scan_path(id);
    std::filesystem::remove(stuck);
    testing::write_text(stuck / "inside", "x");
    auto deleted = history.delete_entry(id);
    ASSERT_FALSE(deleted.has_value());
    EXPECT_EQ(deleted.error().display(),
              "IO error: " + stuck.string() + ": Is a directory (os error 21)");
    // The entry is gone from the list and the index all the same; the folder stays.
    EXPECT_TRUE(history.entries().empty());
    EXPECT_EQ(testing::read_text(index_file), "{\n  \"entries\": []\n}");
    EXPECT_TRUE(std::filesystem::exists(stuck / "inside"));
}

// Ids read from the index become paths only when they form a plain file name. Relative parts,
// separators, the empty id, . and .. give no scan_path, and load_scan fails as Io. Deleting and
// clearing such entries still succeed and never reach evil.bin one level up.
TEST_F(History, IdsThatAreNoPlainFileNamesNeverBecomePaths) {
    // A file the odd ids would reach if they were joined into a path.
    testing::write_text(dir.parent_path() / "evil.bin", "keep me");
    // The entries are written as eight-value arrays, the positional form the reader accepts.
    testing::write_text(index_file, R"({"entries": [
        ["../evil", "/r", [1, 0], 1, 1, 1, null, null],
        ["", "/r", [1, 0], 1, 1, 1, null, null],
        ["a/b", "/r", [1, 0], 1, 1, 1, null, null],
        ["..", "/r", [1, 0], 1, 1, 1, null, null],
        [".", "/r", [1, 0], 1, 1, 1, null, null]]})");
    HistoryManager history = open_ok();
    ASSERT_EQ(history.entries().size(), 5u);
    for (const char* id : {"../evil", "", "a/b", "..", "."}) {
        EXPECT_FALSE(history.scan_path(id).has_value()) << id;
        auto loaded = history.load_scan(id);
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error().kind, HistoryError::Kind::Io);
    }
    EXPECT_EQ(history.scan_path("ok")->filename(), "ok.bin");
    ASSERT_TRUE(history.delete_entry("../evil").has_value());
    EXPECT_EQ(history.entries().size(), 4u);
    ASSERT_TRUE(history.clear_all().has_value());
    EXPECT_EQ(testing::read_text(dir.parent_path() / "evil.bin"), "keep me");
}

// The expected text carries the serialization prefix twice. The folder stays empty, so neither a
// scan file nor a lock file was created.
TEST_F(History, RootPathThatIsNotUtf8IsNotSavedAndLeavesNoFile) {
    HistoryManager history = open_ok();
    auto added = add(history, std::string("/bad\xFF"));
    ASSERT_FALSE(added.has_value());
    EXPECT_EQ(added.error().display(),
              "Serialization error: Serialization error: path contains invalid UTF-8 characters");
    EXPECT_TRUE(history.entries().empty());
    EXPECT_EQ(testing::count_entries(dir), 0u);
}

TEST_F(History, FailedWriteInAReadOnlyFolderAddsNothing) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string before = testing::read_text(index_file);
    // Owner read and execute only: the folder can be listed and the index read, but no file can be
    // created in it.
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The add runs in an unprivileged child, since root would write despite the mode. Exit code 77
    // means rights could not be dropped, 1 a wrong or missing error, and 2 a changed list.
    auto code = testing::run_unprivileged(home.path(), [&] {
        auto added = add(history, "/b");
        // The user must learn where the save failed.
        if (added.has_value() || added.error().kind != HistoryError::Kind::Io ||
            !added.error().display().starts_with("IO error: " + dir.string() + "/")) {
            return 1;
        }
        return history.entries().size() == 1 ? 0 : 2;
    });
    if (code == 77) {
        GTEST_SKIP() << "cannot drop root rights here";
    }
    ASSERT_EQ(code, 0);
    EXPECT_EQ(testing::read_text(index_file), before);
    EXPECT_EQ(testing::count_entries(dir), 3u) << "index.json, its lock and the first scan only";
}

TEST_F(History, FullDiskLeavesNoHalfWrittenFile) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string before = testing::read_text(index_file);
    // A tree several buffers long, so that the write fails part of the way through.
    const Tree sample = testing::sample_tree();
    // One root with 2000 file children, built from the sample tree's root and first child, encodes
    // well past the 20,000-byte file size limit.
    Tree big;
    Node root = sample.node(0).to_node();
    root.children = std::vector<NodeIndex>{};
    big.push_node(root);
    for (NodeIndex i = 1; i <= 2000; ++i) {
        Node file = sample.node(1).to_node();
        file.name = "file-" + std::to_string(i);
        big.push_node(file);
        big.append_child(0, i);
    }
    auto code = testing::run_with_file_size_limit(20'000, [&] {
        auto added = add(history, "/big", big);
        // The write fails while the scan is encoded; the text names the file all the same.
        if (added.has_value() ||
            added.error().display().find(" " + dir.string() + "/") == std::string::npos) {
            return 1;
        }
        return history.entries().size() == 1 ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(testing::read_text(index_file), before);
    EXPECT_EQ(testing::count_entries(dir), 3u) << "index.json, its lock and the first scan only";
}

// The limit is ten bytes above the current index size: the new scan file fits, but the index with
// a second entry does not. The failure must name index.json, and the scan file written just before
// must be gone again.
TEST_F(History, FailedIndexSaveLeavesNeitherTheEntryNorItsFile) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string before = testing::read_text(index_file);
    // Room for the small scan file but not for the longer index.
    auto code = testing::run_with_file_size_limit(before.size() + 10, [&] {
        auto added = add(history, "/b");
        if (added.has_value() || added.error().kind != HistoryError::Kind::Io ||
            !added.error().display().starts_with("IO error: " + index_file.string() + ": ")) {
            return 1;
        }
        return history.entries().size() == 1 ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(testing::read_text(index_file), before);
    EXPECT_EQ(testing::count_entries(dir), 3u) << "index.json, its lock and the first scan only";
}

// The failed save must not linger in the list either: the next save would then record an entry
// whose file is gone.
TEST_F(History, AfterAFailedIndexSaveTheNextSaveRecordsOnlyItsOwnScan) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::size_t index_size = testing::read_text(index_file).size();
    // The first function prepares the child. SIGXFSZ is ignored, so a write past the limit fails
    // with an error instead of killing the process, and exit 77 reports that the limit could not
    // be set.
    auto code = testing::run_in_child(
        [index_size] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = index_size + 10;  // room for the scan file, not for the index
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(77);
            }
        },
        [&] {
            if (add(history, "/b").has_value()) {
                return 1;
            }
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Lifting the limit to the hard maximum lets /c save. The reopened index must then
            // name /c and /a only, each with a regular file, and the folder must hold four
            // entries.
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (!add(history, "/c").has_value()) {
                return 2;
            }
            auto reopened = HistoryManager::open(env);
            if (!reopened || reopened->entries().size() != 2) {
                return 3;
            }
            for (const HistoryEntry& entry : reopened->entries()) {
                if (!std::filesystem::is_regular_file(*reopened->scan_path(entry.id))) {
                    return 4;
                }
            }
            const auto& e = reopened->entries();
            if (e[0].root_path != "/c" || e[1].root_path != "/a") {
                return 5;
            }
            return testing::count_entries(dir) == 4 ? 0 : 6;
        });
    // 77 comes from the setup function when setrlimit fails.
    ASSERT_NE(code, 77) << "could not limit the file size";
    EXPECT_EQ(code, 0);
}

// Another instance holds the lock past the wait (say, saving into a very long index): each change
// fails with the lock named, and changes nothing, on disk or in the list.
TEST_F(History, ALockHeldPastTheWaitFailsEachChangeAndLeavesNoFile) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string id = history.entries()[0].id;
    const std::string before = testing::read_text(index_file);
    // A 50 ms wait keeps each refused change short. The lock is then held by the separate acquire
    // just below.
    history.set_lock_wait(std::chrono::milliseconds(50));
    const std::string held_error =
        "IO error: " + (dir / "index.lock").string() + ": still locked by another process";
    {
        auto other = FileLock::acquire(dir / "index.lock", std::chrono::milliseconds(0));
        ASSERT_TRUE(other.has_value() && other->held());
        const struct {
            const char* what;
            std::function<Result<void, HistoryError>()> change;
        } changes[] = {
            {"add", [&] { return add(history, "/b"); }},
            {"delete", [&] { return history.delete_entry(id); }},
            {"clear", [&] { return history.clear_all(); }},
        };
        for (const auto& c : changes) {
            SCOPED_TRACE(c.what);
            auto changed = c.change();
            ASSERT_FALSE(changed.has_value());
            EXPECT_EQ(changed.error().display(), held_error);
            ASSERT_EQ(history.entries().size(), 1u);
            EXPECT_EQ(history.entries()[0].id, id);
            EXPECT_EQ(testing::read_text(index_file), before);
            EXPECT_EQ(testing::count_entries(dir), 3u) << "index.json, its lock, the first scan";
        }
    }
    // Once the block ends and other is gone, the same manager saves again.
    ASSERT_TRUE(add(history, "/b").has_value()) << "the lock is free again";
    EXPECT_EQ(open_ok().entries().size(), 2u);
}

// What may stand where the lock file should be. The lock is then gone without, as on a file
// system that has no locks; nothing is created where a link leads.
TEST_F(History, ALockFileThatCannotBeUsedStillLetsScansBeSaved) {
    const testing::TempDir elsewhere;
    const auto target = elsewhere.path() / "target";
    const auto lock = dir / "index.lock";
    // Each obstacle sits where index.lock goes. target_there tells whether the link's target
    // exists at the end, since the manager must never create it through the link.
    const struct {
        const char* what;
        std::function<void()> make;
        bool target_there;
    } obstacles[] = {
        {"a folder", [&] { std::filesystem::create_directories(lock / "inside"); }, false},
        {"a link leading nowhere", [&] { std::filesystem::create_symlink(target, lock); }, false},
        {"a link to a file",
         [&] {
             testing::write_text(target, "keep");
             std::filesystem::create_symlink(target, lock);
         },
         true},
    };
    for (const auto& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.what);
        std::filesystem::remove_all(dir);
        std::filesystem::remove_all(target);
        std::filesystem::create_directories(dir);
        obstacle.make();
        {
            // The first manager is destroyed before the restart, so the entry must come from the
            // saved index and not from memory.
            HistoryManager history = open_ok();
            auto added = add(history, "/a");
            ASSERT_TRUE(added.has_value()) << added.error().display();
        }
        HistoryManager restarted = open_ok();
        ASSERT_EQ(restarted.entries().size(), 1u);
        EXPECT_EQ(restarted.entries()[0].root_path, "/a");
        EXPECT_TRUE(restarted.load_scan(restarted.entries()[0].id).has_value());
        // The obstacle itself stays in place: the manager works without the lock rather than
        // replacing the path.
        EXPECT_TRUE(std::filesystem::is_symlink(lock) || std::filesystem::is_directory(lock));
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(target)),
                  obstacle.target_there);
        EXPECT_EQ(testing::count_entries(elsewhere.path()), obstacle.target_there ? 1u : 0u);
        if (obstacle.target_there) {
            EXPECT_EQ(testing::read_text(target), "keep");
        }
        ASSERT_TRUE(restarted.clear_all().has_value());
        EXPECT_TRUE(restarted.entries().empty());
    }
}

// A lock file with no permission bits cannot be opened by a normal user, so the add runs
// unprivileged. Opening and adding must still succeed, and a restart must see the entry.
TEST_F(History, ALockFileTheUserMayNotOpenStillLetsScansBeSaved) {
    // Opening once creates the folder in which the lock file is then made.
    open_ok();
    testing::write_text(dir / "index.lock", "");
    std::filesystem::permissions(dir / "index.lock", std::filesystem::perms::none);
    auto code = testing::run_unprivileged(home.path(), [&] {
        {
            auto history = HistoryManager::open(env);
            if (!history || !add(*history, "/a").has_value()) {
                return 1;
            }
        }
        auto restarted = HistoryManager::open(env);
        return restarted && restarted->entries().size() == 1 ? 0 : 2;
    });
    if (code == 77) {
        GTEST_SKIP() << "cannot drop root rights here";
    }
    EXPECT_EQ(code, 0);
}

// Adds `count` scans named "/<tag><n>" once the parent writes to `start`; exits 0 when all were
// saved.
[[noreturn]] void add_scans_in_child(const EnvLookup& env, int start, char tag, int count) {
    auto history = HistoryManager::open(env);
    char go = 0;
    // read blocks until the parent writes a byte, so the child opens its manager first and then
    // waits for the start.
    if (!history || ::read(start, &go, 1) != 1) {
        ::_exit(10);
    }
    for (int i = 0; i < count; ++i) {
        auto added =
            history->add_scan("/" + std::string(1, tag) + std::to_string(i), testing::sample_tree(),
                              {}, FilesystemInfo{}, DriveType::SSD, 1.0);
        if (!added) {
            ::_exit(11);
        }
    }
    ::_exit(0);
}

// Each instance keeps its own list; without the lock and the fresh read, the last to save would
// drop the other's entries and orphan their files.
TEST_F(History, TwoProcessesAddingAtOnceKeepEveryEntry) {
    constexpr int kEach = 25;
    // One pipe starts both children: each takes one byte, so the parent's two-byte write releases
    // them together.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            ::close(start[1]);
            add_scans_in_child(env, start[0], c == 0 ? 'a' : 'b', kEach);
        }
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "gg", 2), 2);  // both open, then both go
    ::close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    HistoryManager history = open_ok();
    std::set<std::string> roots;
    for (const HistoryEntry& entry : history.entries()) {
        roots.insert(entry.root_path.native());
        // Every entry's scan_path must be a regular file, so neither child's save left an entry
        // without its file.
        EXPECT_TRUE(std::filesystem::is_regular_file(*history.scan_path(entry.id)));
    }
    // Fifty entries with fifty different roots show that no add from either child was lost.
    EXPECT_EQ(history.entries().size(), 2u * kEach);
    EXPECT_EQ(roots.size(), 2u * kEach);
    // index.json, its lock and one file per entry: no orphans.
    EXPECT_EQ(testing::count_entries(dir), 2u * kEach + 2);
}

TEST_F(History, AnotherInstancesChangesAreKeptByDeleteAndClear) {
    HistoryManager first = open_ok();
    HistoryManager second = open_ok();
    ASSERT_TRUE(add(first, "/one").has_value());
    ASSERT_TRUE(add(second, "/two").has_value());
    ASSERT_EQ(second.entries().size(), 2u) << "the second instance read the first's entry";
    const std::string two = second.entries()[0].id;
    // first never loaded the entry two, yet deleting it succeeds because the delete reads the
    // index afresh. first's list is then /one alone, and the file for two is gone.
    ASSERT_TRUE(first.delete_entry(two).has_value());
    EXPECT_EQ(first.entries().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(*first.scan_path(two)));
    // The clear from second removes the entry first added, leaving only index.json and index.lock.
    ASSERT_TRUE(second.clear_all().has_value());
    EXPECT_TRUE(second.entries().empty());
    EXPECT_EQ(testing::count_entries(dir), 2u) << "only index.json and its lock";
}

// A clearing elsewhere while this instance saves: the saved scan file gets its name only under
// the lock, so the clearing can neither take a file that an entry is about to name nor leave one
// that no entry names.
TEST_F(History, ClearingWhileAnotherInstanceSavesLeavesEveryEntryItsFile) {
    open_ok();
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(start[1]);
        add_scans_in_child(env, start[0], 'a', 15);
    }
    ::close(start[0]);
    HistoryManager history = open_ok();
    ASSERT_EQ(::write(start[1], "g", 1), 1);
    ::close(start[1]);
    int status = 0;
    pid_t ended = 0;
    // The parent clears again and again until the child exits, polling with WNOHANG, and every
    // clear must succeed.
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0) {
        auto cleared = history.clear_all();
        ASSERT_TRUE(cleared.has_value()) << cleared.error().display();
        // The lock is no queue: a clearing taken up again at once would starve the saves.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(ended, child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    HistoryManager reopened = open_ok();
    // Whatever entries survived the clears, each must have its file, and no other scan file may
    // remain.
    for (const HistoryEntry& entry : reopened.entries()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(*reopened.scan_path(entry.id))) << entry.id;
    }
    EXPECT_EQ(testing::count_entries(dir), reopened.entries().size() + 2)
        << "index.json, its lock and one file per entry";
}

// Moves the modification time 25 hours back, past the one-day age at which opening removes
// leftover temporary files.
void make_old(const std::filesystem::path& file) {
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
}

TEST_F(History, OpeningRemovesTemporaryFilesOfSavesKilledADayAgo) {
    const std::string id = "1b4e28ba-2fa1-41d2-883f-0016d3cca427";
    // The cases fit one rule: a file is removed only if it is the name of a saved scan or
    // index.json, then .tmp- and six characters, and older than a day. A fresh one, a finished
    // .bin, another base name and a three-character suffix all stay.
    const struct {
        std::string name;
        bool old;
        bool removed;
    } files[] = {
        {id + ".bin.tmp-Ab12Cd", true, true},
        {"index.json.tmp-x9Y8z7", true, true},
        {id + ".bin.tmp-Zz99zz", false, false},  // may be a save running in another instance
        {id + ".bin", true, false},
        {"notes.txt.tmp-abcdef", true, false},
        {id + ".bin.tmp-abc", true, false},
    };
    for (const auto& f : files) {
        testing::write_text(dir / f.name, "partial");
        if (f.old) {
            make_old(dir / f.name);
        }
    }
    // An old temporary file that a running save still writes (it holds its lock).
    auto running = AtomicFile::create(dir / "running.bin");
    ASSERT_TRUE(running.has_value()) << running.error();
    make_old(running->temporary_path());

    HistoryManager history = open_ok();
    for (const auto& f : files) {
        EXPECT_EQ(std::filesystem::exists(dir / f.name), !f.removed) << f.name;
    }
    EXPECT_TRUE(std::filesystem::exists(running->temporary_path()));
}

// clear_all drops the age rule for temporary files but still spares one whose save holds its lock.
TEST_F(History, ClearingRemovesTemporaryFilesOfAnyAgeButNotARunningSave) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const auto fresh = dir / "1b4e28ba-2fa1-41d2-883f-0016d3cca427.bin.tmp-Ab12Cd";
    testing::write_text(fresh, "partial");
    auto running = AtomicFile::create(dir / "running.bin");
    ASSERT_TRUE(running.has_value()) << running.error();
    ASSERT_TRUE(history.clear_all().has_value());
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_TRUE(std::filesystem::exists(running->temporary_path()));
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

// Saved scan files that no entry names (a save that failed before it could record its file) go
// with the history; what is no saved scan file, or is held by a process, stays.
TEST_F(History, ClearingAlsoRemovesSavedScanFilesThatNoEntryNames) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const testing::TempDir elsewhere;
    // A file outside the folder that link.bin points at; it must survive the clear.
    const auto outside = elsewhere.file("outside.bin", 3);
    const struct {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
        bool removed;
    } files[] = {
        {"1b4e28ba-2fa1-41d2-883f-0016d3cca427.bin",
         [](const auto& path) { testing::write_text(path, "unnamed"); }, true},
        {"link.bin", [&](const auto& path) { std::filesystem::create_symlink(outside, path); },
         true},
        {"folder.bin", [](const auto& path) { std::filesystem::create_directory(path); }, false},
        {"notes.txt", [](const auto& path) { testing::write_text(path, "mine"); }, false},
        {".bin", [](const auto& path) { testing::write_text(path, "odd"); }, false},
        {"held.bin", [](const auto& path) { testing::write_text(path, "in use"); }, false},
    };
    for (const auto& f : files) {
        f.make(dir / f.name);
    }
    auto held = FileLock::acquire(dir / "held.bin", std::chrono::milliseconds(0));
    ASSERT_TRUE(held.has_value() && held->held());

    ASSERT_TRUE(history.clear_all().has_value());
    for (const auto& f : files) {
        // symlink_status looks at the name itself, so a removed link is not mistaken for one still
        // present because its target exists.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(dir / f.name)),
                  !f.removed)
            << f.name;
    }
    EXPECT_TRUE(std::filesystem::exists(outside)) << "a link goes, never what it leads to";

    // Without the lock a file that no entry names may be another instance's, about to be named.
    std::filesystem::remove(dir / "index.lock");
    // A folder named index.lock leaves the clear without a lock, so it must keep unnamed.bin.
    std::filesystem::create_directory(dir / "index.lock");
    testing::write_text(dir / "unnamed.bin", "x");
    ASSERT_TRUE(history.clear_all().has_value());
    EXPECT_TRUE(std::filesystem::exists(dir / "unnamed.bin"));
}

}  // namespace
}  // namespace moss
