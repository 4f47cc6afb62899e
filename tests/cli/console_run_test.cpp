// The console mode through the real executable, on real folders, compared whole.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "cli/locked_folder.h"
#include "cli/process_support.h"
#include "support/temp_dir.h"
#include "util/format.h"

namespace moss {
namespace {

using testing::ProgramRun;
using testing::run_checked;
using testing::RunOptions;
using testing::TempDir;

// DOUBLE_RULE frames the summary and RULE frames the top listing. Both end in a newline, so
// expected texts join them directly.
const std::string DOUBLE_RULE = "═══════════════════════════════════════════════════════════\n";
const std::string RULE =
    "──────────────────────────────────────────────────────────────────────────────\n";
// The icons that start each top line for a folder and for a file.
const std::string FOLDER = "\U0001F4C1";
const std::string FILE = "\U0001F4C4";

// Scan times vary from run to run: only their digits are replaced.
std::string without_times(std::string text) {
    // Only the summary's time line and the JSON time field vary. The top format prints no time, so
    // its output is compared raw.
    text =
        std::regex_replace(text, std::regex("  Scan time:   [0-9]+ms\n"), "  Scan time:   Nms\n");
    return std::regex_replace(text, std::regex("\"scan_time_ms\": [0-9]+,"),
                              "\"scan_time_ms\": N,");
}

// What a run of the whole tree must look like: exit 0, nothing on stderr.
void expect_clean_run(const ProgramRun& result) {
    // Every run expected to succeed must exit with 0 and write nothing to stderr.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
}

// Pads on the left to a width counted in bytes. This matches the shown width for the ASCII ranks
// and sizes it is used on.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Rebuilds one top line: rank padded to 3, icon, size and disk size each padded to 12, two blanks,
// then the path. For example, 3000 B gives "    2.93 KiB" (3000 / 1024 = 2.93).
std::string top_line(int rank, bool folder, std::uint64_t size, std::uint64_t disk,
                     const std::string& path) {
    return right(std::to_string(rank), 3) + ". " + (folder ? FOLDER : FILE) + " " +
           right(format_size(size), 12) + " (" + right(format_size(disk), 12) + ")  " + path + "\n";
}

TEST(ConsoleRun, EmptyFolderInAllThreeFormats) {
    TempDir tree;
    const std::string p = tree.text();
    // The header echoes the path and shows "(SSD)" unless --hdd is passed.
    const std::string header = "Scanning: " + p + " (SSD)\n\n";

    const auto summary = run_checked({"--cli", p});
    expect_clean_run(summary);
    // An empty folder still counts itself, so Directories is 1.
    EXPECT_EQ(without_times(summary.out), header + DOUBLE_RULE + "  Path:        " + p +
                                              "\n"
                                              "  Total size:  0 B\n"
                                              "  Disk size:   0 B\n"
                                              "  Files:       0\n"
                                              "  Directories: 1\n"
                                              "  Scan time:   Nms\n" +
                                              DOUBLE_RULE);

    const auto json = run_checked({"--cli", "--format", "json", p});
    expect_clean_run(json);
    // The JSON follows the same header, so the output is compared as text, down to its
    // indentation.
    EXPECT_EQ(without_times(json.out), header +
                                           "{\n"
                                           "  \"path\": \"" +
                                           p +
                                           "\",\n"
                                           "  \"total_size\": 0,\n"
                                           "  \"total_size_human\": \"0 B\",\n"
                                           "  \"total_disk_size\": 0,\n"
                                           "  \"total_disk_size_human\": \"0 B\",\n"
                                           "  \"file_count\": 0,\n"
                                           "  \"dir_count\": 1,\n"
                                           "  \"skipped_count\": 0,\n"
                                           "  \"scan_time_ms\": N,\n"
                                           "  \"children\": []\n"
                                           "}\n");

    const auto top = run_checked({"--cli", "-f", "top", p});
    expect_clean_run(top);
    // Top with nothing to list still prints the rules and the total line.
    EXPECT_EQ(top.out, header + "Top 0 by size:\n" + RULE + "  (no items found)\n" + RULE +
                           "Total: 0 B (disk: 0 B)\n");
}

// alpha.bin 3000 B, sub/ with one.bin 1000 B and two.bin 24 B, and a folder no one may list.
struct SmallTree {
    TempDir tree{TempDir::Access::others_may_enter};
    std::string name = tree.path().filename().string();
    // Disk sizes depend on the file system, so they are measured and not written out.
    std::uint64_t alpha_disk = testing::allocated_bytes(tree.file("alpha.bin", 3000));
    std::uint64_t one_disk = testing::allocated_bytes(tree.file("sub/one.bin", 1000));
    std::uint64_t two_disk = testing::allocated_bytes(tree.file("sub/two.bin", 24));
    std::filesystem::path locked = testing::locked_folder(tree, "locked");
    // The locked folder adds nothing to the disk total: its entry shows 0.
    std::uint64_t total_disk = alpha_disk + one_disk + two_disk;
};

TEST(ConsoleRun, JsonShowsEachChildOfTheRootWithTheUnreadableFolderError) {
    SmallTree small;
    // Without these options the test is skipped rather than run.
    const auto options = testing::permission_respecting_options(small.tree.path());
    if (!options)
        GTEST_SKIP() << "user nobody cannot reach the temporary folder";
    const std::string p = small.tree.text();

    const auto result = run_checked({"--cli", "-f", "json", p}, *options);
    expect_clean_run(result);
    const std::string header = "Scanning: " + p + " (SSD)\n\n";
    ASSERT_TRUE(result.out.starts_with(header));
    // Parsing checks that the body is valid JSON and gives the order of the children.
    const auto document = nlohmann::json::parse(result.out.substr(header.size()));

    // Keyed by name so the expected text does not depend on listing order. sub holds 1000 + 24 =
    // 1024 bytes, a whole "1 KiB" with no decimals. Each folder counts itself in dir_count.
    const std::map<std::string, std::string> children = {
        {"alpha.bin",
         "    {\n"
         "      \"name\": \"alpha.bin\",\n"
         "      \"size\": 3000,\n"
         "      \"size_human\": \"2.93 KiB\",\n"
         "      \"disk_size\": " +
             std::to_string(small.alpha_disk) + ",\n      \"disk_size_human\": \"" +
             format_size(small.alpha_disk) +
             "\",\n"
             "      \"is_dir\": false\n"
             "    }"},
        {"sub",
         "    {\n"
         "      \"name\": \"sub\",\n"
         "      \"size\": 1024,\n"
         "      \"size_human\": \"1 KiB\",\n"
         "      \"disk_size\": " +
             std::to_string(small.one_disk + small.two_disk) + ",\n      \"disk_size_human\": \"" +
             format_size(small.one_disk + small.two_disk) +
             "\",\n"
             "      \"is_dir\": true,\n"
             "      \"file_count\": 2,\n"
             "      \"dir_count\": 1\n"
             "    }"},
        {"locked",
         "    {\n"
         "      \"name\": \"locked\",\n"
         "      \"size\": 0,\n"
         "      \"size_human\": \"0 B\",\n"
         "      \"disk_size\": 0,\n"
         "      \"disk_size_human\": \"0 B\",\n"
         "      \"is_dir\": true,\n"
         "      \"file_count\": 0,\n"
         "      \"dir_count\": 1,\n"
         "      \"error\": \"Permission denied (os error 13)\"\n"
         "    }"},
    };
    // Children come in the order the scan linked them, which the listing decides.
    std::string listed;
    // Comparing counts first makes a missing or extra child fail before the text is joined.
    ASSERT_EQ(document["children"].size(), children.size());
    for (const auto& child : document["children"]) {
        const auto found = children.find(child["name"].get<std::string>());
        ASSERT_NE(found, children.end());
        // Joins the expected blocks in the order the output lists them.
        listed += (listed.empty() ? "" : ",\n") + found->second;
    }
    // 3000 + 1000 + 24 = 4024 bytes, shown as 3.93 KiB. The three directories are the root, sub
    // and locked.
    EXPECT_EQ(without_times(result.out), header + "{\n  \"path\": \"" + p +
                                             "\",\n"
                                             "  \"total_size\": 4024,\n"
                                             "  \"total_size_human\": \"3.93 KiB\",\n"
                                             "  \"total_disk_size\": " +
                                             std::to_string(small.total_disk) +
                                             ",\n  \"total_disk_size_human\": \"" +
                                             format_size(small.total_disk) +
                                             "\",\n"
                                             "  \"file_count\": 3,\n"
                                             "  \"dir_count\": 3,\n"
                                             "  \"skipped_count\": 0,\n"
                                             "  \"scan_time_ms\": N,\n"
                                             "  \"children\": [\n" +
                                             listed + "\n  ]\n}\n");
}

TEST(ConsoleRun, SummaryAndTopOfTheSmallTree) {
    SmallTree small;
    const auto options = testing::permission_respecting_options(small.tree.path());
    if (!options)
        GTEST_SKIP() << "user nobody cannot reach the temporary folder";
    const std::string p = small.tree.text();

    // --hdd changes only the header's drive label.
    const auto summary = run_checked({"--cli", "--hdd", p}, *options);
    expect_clean_run(summary);
    EXPECT_EQ(without_times(summary.out),
              "Scanning: " + p + " (HDD)\n\n" + DOUBLE_RULE + "  Path:        " + p +
                  "\n  Total size:  3.93 KiB\n  Disk size:   " + format_size(small.total_disk) +
                  "\n  Files:       3\n  Directories: 3\n  Scan time:   Nms\n" + DOUBLE_RULE);

    const std::string& n = small.name;
    // Files and folders share one ranking by size, largest first: sub (1024) ranks above one.bin
    // (1000), and locked (0) comes last. Paths start at the root folder's name, not the full path.
    const std::string all_lines =
        top_line(1, false, 3000, small.alpha_disk, n + "/alpha.bin") +
        top_line(2, true, 1024, small.one_disk + small.two_disk, n + "/sub") +
        top_line(3, false, 1000, small.one_disk, n + "/sub/one.bin") +
        top_line(4, false, 24, small.two_disk, n + "/sub/two.bin") +
        top_line(5, true, 0, 0, n + "/locked");
    const std::string total = "Total: 3.93 KiB (disk: " + format_size(small.total_disk) + ")\n";

    // More room than candidates: the header names the five there are.
    const auto wide = run_checked({"--cli", "-f", "top", "-n", "10", p}, *options);
    // Ten places but five candidates: the header says "Top 5".
    expect_clean_run(wide);
    EXPECT_EQ(wide.out,
              "Scanning: " + p + " (SSD)\n\nTop 5 by size:\n" + RULE + all_lines + RULE + total);

    // -n 0 lists nothing but still prints the total of the whole tree.
    const auto none = run_checked({"--cli", "-f", "top", "-n", "0", p}, *options);
    expect_clean_run(none);
    EXPECT_EQ(none.out, "Scanning: " + p + " (SSD)\n\nTop 0 by size:\n" + RULE +
                            "  (no items found)\n" + RULE + total);

    // The three spellings of "top 3" give the same output.
    const std::string top3 = "Scanning: " + p + " (SSD)\n\nTop 3 by size:\n" + RULE +
                             all_lines.substr(0, all_lines.find("  4. ")) + RULE + total;
    // The expected text cuts all_lines before the rank-4 prefix "  4. ". The three argument lists
    // are separate options, "=" forms, and a count written with a plus sign.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--cli", "-f", "top", "-n", "3", p},
                                               {"--cli", "--format=top", "--top=3", p},
                                               {"--cli", "--format", "top", "-n", "+3", p}}) {
        const auto three = run_checked(args, *options);
        expect_clean_run(three);
        EXPECT_EQ(three.out, top3) << args[2];
    }
}

// The three files tied at 200 bytes compete for rank 2. Any one of them is accepted, since the
// test does not fix which one wins.
TEST(ConsoleRun, TopKeepsOneOfTheItemsTiedAtTheBoundary) {
    TempDir tree;
    tree.file("big", 500);
    for (const char* name : {"tie-a", "tie-b", "tie-c"})
        tree.file(name, 200);
    const auto result = run_checked({"--cli", "-f", "top", "-n", "2", tree.text()});
    expect_clean_run(result);
    const std::string name = tree.path().filename().string();
    const auto disk = testing::allocated_bytes(tree / "big");
    const std::string start = "Scanning: " + tree.text() + " (SSD)\n\nTop 2 by size:\n" + RULE +
                              top_line(1, false, 500, disk, name + "/big");
    ASSERT_TRUE(result.out.starts_with(start)) << result.out;
    std::string second;
    // Picks the tied line that actually follows rank 1.
    for (const char* tied : {"tie-a", "tie-b", "tie-c"}) {
        const std::string line =
            top_line(2, false, 200, testing::allocated_bytes(tree / tied), name + "/" + tied);
        if (result.out.substr(start.size(), line.size()) == line)
            second = line;
    }
    // No tied file at rank 2 means the output is wrong.
    ASSERT_FALSE(second.empty()) << result.out;
    // The total covers all four files, not just the two shown: 500 + 3 × 200 = 1100 bytes, or 1.07
    // KiB.
    const auto total_disk =
        testing::allocated_bytes(tree / "big") + testing::allocated_bytes(tree / "tie-a") +
        testing::allocated_bytes(tree / "tie-b") + testing::allocated_bytes(tree / "tie-c");
    EXPECT_EQ(result.out,
              start + second + RULE + "Total: 1.07 KiB (disk: " + format_size(total_disk) + ")\n");
}

TEST(ConsoleRun, PathIsShownAsPassedWhileTheTreeIsNamedByTheFolder) {
    TempDir tree;
    tree.file("x.txt", 10);
    // A trailing slash: the header and the JSON echo it, while listed paths still begin with the
    // folder's name.
    const std::string passed = tree.text() + "/";
    const auto result = run_checked({"--cli", "-f", "top", passed});
    expect_clean_run(result);
    EXPECT_TRUE(result.out.starts_with("Scanning: " + passed + " (SSD)\n\nTop 1 by size:\n"));
    EXPECT_NE(result.out.find(")  " + tree.path().filename().string() + "/x.txt\n"),
              std::string::npos)
        << result.out;

    const auto json = run_checked({"--cli", "-f", "json", passed});
    EXPECT_NE(json.out.find("\"path\": \"" + passed + "\","), std::string::npos);
}

TEST(ConsoleRun, OddNamesStayValidJsonAndShowAsLossyText) {
    TempDir tree;
    // The root's name holds byte FF, which is not valid UTF-8.
    const std::filesystem::path root = tree.folder(
        "odd\xFF"
        "dir");
    // FE is invalid as well. The next name is valid UTF-8, and the last holds a quote, a backslash
    // and a tab.
    tree.file(
        "odd\xFF"
        "dir/f\xFE"
        "e.txt",
        1);
    tree.file(
        "odd\xFF"
        "dir/\xC3\xBC"
        "ber.txt",
        2);
    tree.file(
        "odd\xFF"
        "dir/q\"b\\s\tt",
        3);
    // native() passes the raw bytes of the path, invalid ones included.
    const auto result = run_checked({"--cli", "-f", "json", root.native()});
    expect_clean_run(result);
    // The shown path has the invalid byte replaced by the replacement character.
    const std::string shown = tree.text() +
                              "/odd\xEF\xBF\xBD"
                              "dir";
    const std::string header = "Scanning: " + shown + " (SSD)\n\n";
    ASSERT_TRUE(result.out.starts_with(header)) << result.out;
    const std::string body = result.out.substr(header.size());
    const auto document = nlohmann::json::parse(body);  // strict UTF-8: throws on a bad byte
    EXPECT_EQ(document["path"], shown);
    std::set<std::string> names;
    for (const auto& child : document["children"])
        names.insert(child["name"]);
    // After parsing, the invalid byte reads as the replacement character, while the valid and
    // escaped names come back exactly.
    EXPECT_EQ(names, (std::set<std::string>{"f\xEF\xBF\xBD"
                                            "e.txt",
                                            "\xC3\xBC"
                                            "ber.txt",
                                            "q\"b\\s\tt"}));
    // Non-ASCII stays as it is; quote, backslash and tab are escaped.
    EXPECT_NE(body.find("\"name\": \"\xC3\xBC"
                        "ber.txt\""),
              std::string::npos);
    // The raw body is checked so the escapes themselves are verified, not just their parsed
    // result.
    EXPECT_NE(body.find("\"name\": \"q\\\"b\\\\s\\tt\""), std::string::npos);
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

TEST(ConsoleRun, OutputThatCannotBeWrittenEndsWithExitOneAndOneErrorLine) {
    TempDir tree;
    tree.file("x.txt", 10);
    struct Case {
        testing::StdoutTarget target;
        std::string error;
    };
    // Two ways for stdout to fail, each with the error text it must produce.
    const Case cases[] = {{testing::StdoutTarget::DevFull, "No space left on device (os error 28)"},
                          {testing::StdoutTarget::Closed, "Bad file descriptor (os error 9)"}};
    // Two targets times three formats gives six runs; each must exit 1 with exactly one error line
    // on stderr.
    for (const Case& c : cases) {
        for (const char* format : {"summary", "json", "top"}) {
            RunOptions options;
            options.stdout_to = c.target;
            const auto result = run_checked({"--cli", "-f", format, tree.text()}, options);
            EXPECT_EQ(result.exit_code, 1) << format << " " << c.error;
            EXPECT_EQ(result.err, "Error: could not write the output: " + c.error + "\n");
        }
    }
}

TEST(ConsoleRun, ControlCharactersOfNamesNeverReachTheTerminal) {
    TempDir tree;
    // The root's name holds ESC followed by "[2J".
    const std::filesystem::path root = tree.folder("esc\x1b[2Jdir");
    // The file name holds a newline, DEL, and the two-byte C1 control C2 85.
    tree.file("esc\x1b[2Jdir/a\nb\x7f\xc2\x85.txt", 5);
    // Only ESC is replaced; the printable "[2J" after it stays visible.
    const std::string shown_root = tree.text() + "/esc\uFFFD[2Jdir";
    const std::string header = "Scanning: " + shown_root + " (SSD)\n\n";

    const auto summary = run_checked({"--cli", root.native()});
    expect_clean_run(summary);
    EXPECT_TRUE(
        summary.out.starts_with(header + DOUBLE_RULE + "  Path:        " + shown_root + "\n"))
        << summary.out;

    const auto top = run_checked({"--cli", "-f", "top", root.native()});
    expect_clean_run(top);
    // Newline, DEL and C2 85 each become one replacement character, the two-byte control included.
    EXPECT_NE(top.out.find(")  esc\uFFFD[2Jdir/a\uFFFDb\uFFFD\uFFFD.txt\n"), std::string::npos)
        << top.out;

    // JSON escapes them itself and keeps the name as it is.
    const auto json = run_checked({"--cli", "-f", "json", root.native()});
    // The JSON starts after the header's blank line.
    const auto document = nlohmann::json::parse(json.out.substr(json.out.find("\n\n") + 2));
    // The only child; parsing turns the JSON escapes back into the raw control bytes.
    EXPECT_EQ(document["children"][0]["name"], "a\nb\x7f\xc2\x85.txt");
}

}  // namespace
}  // namespace moss
