// Program entry through the real executable: which stream, which text, which exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/locked_folder.h"
#include "cli/process_support.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

using testing::ProgramRun;
using testing::run_checked;
using testing::RunOptions;
using testing::TempDir;

// One run of the executable: its arguments after the program name, the exact text expected on
// standard output and on standard error, and the exit code.
struct EntryCase {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int code;
};

// Path checks in console mode exit with 1 and print a single Error line. The argument parser's
// refusals exit with 2 and end with usage lines. -V is the only case here that writes to standard
// output.
TEST(ProgramEntry, ConsolePathErrorsAndParserEndings) {
    TempDir tree;
    const std::string file = tree.file("plain.txt", 5).native();
    // Nothing is created at this path, so it names a missing entry inside an existing folder.
    const std::string missing = tree.text() + "/missing";
    // Every parser error below except the numeric one ends with this text; the bad number ends
    // with the help hint alone.
    const std::string usage_tail =
        "\n\nUsage: moss-grange [OPTIONS] [PATH]\n\nFor more information, try '--help'.\n";
    // The path ending in byte 0xFF is not valid UTF-8. It is still looked up and reported missing,
    // but the message shows that byte converted rather than raw. The twenty nines exceed the
    // largest 64-bit unsigned value, so --top refuses them before any path is checked.
    const EntryCase cases[] = {
        {{"--cli"},
         "",
         "Error: Path is required in CLI mode\nUsage: moss-grange --cli <PATH>\n",
         1},
        {{"--cli", missing}, "", "Error: Path does not exist: " + missing + "\n", 1},
        {{"--cli", file}, "", "Error: Path is not a directory: " + file + "\n", 1},
        // A failure to read the metadata is "does not exist", whatever its reason.
        {{"--cli", file + "/inside"}, "", "Error: Path does not exist: " + file + "/inside\n", 1},
        {{"--cli", missing + "\xFF"},
         "",
         "Error: Path does not exist: " + missing + "\xEF\xBF\xBD\n",
         1},
        {{"-V"}, "moss-grange 2.0.0\n", "", 0},
        {{"--ssd", "--hdd"},
         "",
         "error: the argument '--ssd' cannot be used with '--hdd'" + usage_tail,
         2},
        {{"--cli", "--cli", tree.text()},
         "",
         "error: the argument '--cli' cannot be used multiple times" + usage_tail,
         2},
        {{"--cli", tree.text(), file},
         "",
         "error: unexpected argument '" + file + "' found" + usage_tail,
         2},
        {{"--cli", "-n", "99999999999999999999", tree.text()},
         "",
         "error: invalid value '99999999999999999999' for '--top <TOP>': number too large to "
         "fit in target type\n\nFor more information, try '--help'.\n",
         2},
    };
    for (const auto& c : cases) {
        const auto result = run_checked(c.args);
        // Each failure is labelled with the case's last argument, which tells the cases apart.
        EXPECT_EQ(result.out, c.out) << c.args.back();
        EXPECT_EQ(result.err, c.err) << c.args.back();
        EXPECT_EQ(result.exit_code, c.code) << c.args.back();
    }
}

// --help wins over --cli: the help goes to standard output with exit code 0, and the missing path
// is never checked.
TEST(ProgramEntry, HelpWithCliPrintsTheHelpAndChecksNoPath) {
    const auto result = run_checked({"--help", "--cli", "/does/not/exist"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.starts_with("Analyze disk space usage with a fast parallel scanner.\n"));
    EXPECT_TRUE(result.out.ends_with("  -V, --version\n          Print version\n"));

    // Format names are matched with case, so 'Top' is refused with exit code 2 and the accepted
    // names are listed on standard error.
    const auto refused = run_checked({"-f", "Top"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("[possible values: summary, json, top]"), std::string::npos);
}

TEST(ProgramEntry, LinkToAFolderIsScanned) {
    TempDir tree;
    tree.file("real/inside.txt", 7);
    const auto link = tree / "link";
    // The link itself is passed, not its target. The header still names the link as given, and the
    // one file below the target is counted.
    std::filesystem::create_directory_symlink(tree / "real", link);
    const auto result = run_checked({"--cli", link.native()});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.starts_with("Scanning: " + link.native() + " (SSD)\n\n"));
    EXPECT_NE(result.out.find("  Files:       1\n"), std::string::npos) << result.out;
}

TEST(ProgramEntry, UnreadableRootStillRunsAndAnUnreachablePathDoesNotExist) {
    // Others may enter the temporary folder, so a run as user nobody can reach the locked folder's
    // parent.
    TempDir tree(TempDir::Access::others_may_enter);
    const auto locked = testing::locked_folder(tree, "locked");
    const auto options = testing::permission_respecting_options(tree.path());
    // As root, permissions would not stop the scanner, so the runs must drop to nobody. When
    // nobody cannot reach the folder, the test can show nothing and is skipped.
    if (!options)
        GTEST_SKIP() << "user nobody cannot reach the temporary folder";

    const auto scanned = run_checked({"--cli", locked.native()}, *options);
    EXPECT_EQ(scanned.exit_code, 0);
    EXPECT_EQ(scanned.err, "");
    // A root that cannot be listed still gives a successful scan: no files, only the root counted
    // as a directory, and nothing on standard error.
    EXPECT_NE(scanned.out.find("  Files:       0\n  Directories: 1\n"), std::string::npos)
        << scanned.out;

    // Metadata below a folder that cannot be entered cannot be read, which the program reports as
    // a missing path with exit code 1.
    const std::string inside = locked.native() + "/inner";
    const auto refused = run_checked({"--cli", inside}, *options);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "Error: Path does not exist: " + inside + "\n");
}

// Without a display the window cannot open, which shows what window mode did before it tried.
TEST(ProgramEntry, WindowModeWarnsAboutAFileAndIgnoresConsoleOptions) {
    TempDir tree;
    const std::string file = tree.file("plain.txt", 5).native();
    // The file's position among the arguments and any console-only options make no difference: the
    // warning comes first, then the window fails.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {file}, {file, "--format", "json", "--top", "3"}, {"--hdd", file}}) {
        const auto result = run_checked(args);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        // Window mode warns about a non-directory path and goes on to try the window instead of
        // stopping there.
        const std::string warning = "Warning: " + file + " is not a directory, ignoring\n";
        EXPECT_TRUE(result.err.starts_with(warning + "Error running GUI: ")) << result.err;
        EXPECT_TRUE(result.err.ends_with("\n"));
    }
    // A folder path gives no warning, so the GUI error starts standard error. The default options
    // drop the display variables, so the window cannot open.
    const auto folder = run_checked({"--ssd", tree.text()});
    EXPECT_EQ(folder.exit_code, 1);
    EXPECT_TRUE(folder.err.starts_with("Error running GUI: ")) << folder.err;
}

}  // namespace
}  // namespace moss
