#include "history/history_manager.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "config/test_env.h"
#include "history/sample_scan.h"
#include "support/child_process.h"

namespace moss {
namespace {

using testing::TempDir;

class History : public ::testing::Test {
  protected:
    TempDir home;
    EnvLookup env = testing::home_env(home.path());
    std::filesystem::path dir = home.path() / ".local" / "share" / "mossgrange" / "history";
    std::filesystem::path index_file = dir / "index.json";

    HistoryManager open_ok() {
        auto opened = HistoryManager::open(env);
        EXPECT_TRUE(opened.has_value()) << opened.error().display();
        return std::move(*opened);
    }

    Result<void, HistoryError> add(HistoryManager& history, const std::filesystem::path& root,
                                   const Tree& tree = testing::sample_tree()) {
        return history.add_scan(root, tree, testing::sample_scan().skipped, FilesystemInfo{},
                                DriveType::HDD, 1.25);
    }
};

TEST_F(History, FirstStartCreatesTheFolderAndWritesNothing) {
    HistoryManager history = open_ok();
    EXPECT_EQ(history.history_dir(), dir);
    EXPECT_EQ(history.index_path(), index_file);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_TRUE(history.entries().empty());
    EXPECT_EQ(testing::count_entries(dir), 0u);
}

TEST_F(History, NoFoldersMeansNoDataDir) {
    auto opened = HistoryManager::open(testing::fixed_env({}));
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().display(), "Could not determine application data directory");
}

TEST_F(History, UnreadableIndexTurnsHistoryOffAndStaysUntouched) {
    for (std::string text :
         {std::string(""), std::string("not json"), std::string("{\"entries\": []} x"),
          std::string("{\"entries\": [{\"id\": \"x\"}]}"),
          std::string("{\"entries\": []}") + '\0' + "garbage{{{"}) {
        testing::write_text(index_file, text);
        auto opened = HistoryManager::open(env);
        ASSERT_FALSE(opened.has_value());
        EXPECT_EQ(opened.error().kind, HistoryError::Kind::Json);
        EXPECT_EQ(testing::read_text(index_file), text);
    }
}

TEST_F(History, FolderInTheWayOfTheHistoryTurnsItOff) {
    testing::write_text(dir, "a file where the folder should be");
    auto opened = HistoryManager::open(env);
    ASSERT_FALSE(opened.has_value());
    EXPECT_EQ(opened.error().kind, HistoryError::Kind::Io);
}

TEST_F(History, AddedScansComeFirstAndSurviveARestart) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/first").has_value());
    ASSERT_TRUE(add(history, "/second").has_value());
    ASSERT_EQ(history.entries().size(), 2u);
    const HistoryEntry& newest = history.entries()[0];
    EXPECT_EQ(newest.root_path, "/second");
    EXPECT_EQ(history.entries()[1].root_path, "/first");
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
    EXPECT_EQ(history.find_entry(newest.id), &newest);
    EXPECT_EQ(history.find_entry("nope"), nullptr);

    auto saved = history.load_scan(newest.id);
    ASSERT_TRUE(saved.has_value()) << saved.error().display();
    EXPECT_EQ(saved->root_path, "/second");
    EXPECT_EQ(saved->scan_time, newest.scan_time);
    EXPECT_EQ(saved->total_disk_size, 8u);
    EXPECT_EQ(saved->drive_type, DriveType::HDD);
    EXPECT_EQ(saved->scan_duration, 1.25);
    EXPECT_TRUE(testing::same_tree(saved->tree, testing::sample_tree()));
    EXPECT_EQ(saved->skipped, testing::sample_scan().skipped);

    // index.json, two .bin files and nothing else.
    EXPECT_EQ(testing::count_entries(dir), 3u);
    HistoryManager reopened = open_ok();
    EXPECT_EQ(reopened.entries(), history.entries());
}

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

TEST_F(History, DeletingAnEntryWhoseFileIsGoneSucceeds) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string id = history.entries()[0].id;
    std::filesystem::remove(*history.scan_path(id));
    ASSERT_TRUE(history.delete_entry(id).has_value());
    EXPECT_TRUE(history.entries().empty());
    EXPECT_EQ(testing::read_text(index_file), "{\n  \"entries\": []\n}");
}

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

TEST_F(History, IdsThatAreNoPlainFileNamesNeverBecomePaths) {
    // A file the odd ids would reach if they were joined into a path.
    testing::write_text(dir.parent_path() / "evil.bin", "keep me");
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
    std::filesystem::permissions(
        dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto code = testing::run_unprivileged(home.path(), [&] {
        auto added = add(history, "/b");
        if (added.has_value() || added.error().kind != HistoryError::Kind::Io) {
            return 1;
        }
        return history.entries().size() == 1 ? 0 : 2;
    });
    if (code == 77) {
        GTEST_SKIP() << "cannot drop root rights here";
    }
    ASSERT_EQ(code, 0);
    EXPECT_EQ(testing::read_text(index_file), before);
    EXPECT_EQ(testing::count_entries(dir), 2u) << "index.json and the first scan only";
}

TEST_F(History, FullDiskLeavesNoHalfWrittenFile) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string before = testing::read_text(index_file);
    // A tree several buffers long, so that the write fails part of the way through.
    const Tree sample = testing::sample_tree();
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
        if (added.has_value()) {
            return 1;
        }
        return history.entries().size() == 1 ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(testing::read_text(index_file), before);
    EXPECT_EQ(testing::count_entries(dir), 2u) << "index.json and the first scan only";
}

TEST_F(History, FailedIndexSaveKeepsTheEntryAndTheOldIndex) {
    HistoryManager history = open_ok();
    ASSERT_TRUE(add(history, "/a").has_value());
    const std::string before = testing::read_text(index_file);
    // Room for the small scan file but not for the longer index.
    auto code = testing::run_with_file_size_limit(before.size() + 10, [&] {
        auto added = add(history, "/b");
        if (added.has_value() || added.error().kind != HistoryError::Kind::Io) {
            return 1;
        }
        return history.entries().size() == 2 ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(testing::read_text(index_file), before);
    // The new scan file is complete; the next successful index save will name it.
    EXPECT_EQ(testing::count_entries(dir), 3u);
}

}  // namespace
}  // namespace moss
