/*
 * Drives parse_args with whole command lines and checks one of two outcomes: the refusal it
 * returns, with its text, output stream and exit code, or the options it parsed. Each command line
 * starts with a fixed program path, as argv[0] would. Table-driven cases cover help and version,
 * format values with near-miss tips, missing and malformed --top numbers, unknown options,
 * exclusions and repeats, then accepted forms with defaults filling the rest. Further tests check
 * that the usage line names the program from argv[0], check the command description's format
 * values, and check jaro_similarity, whose scores decide when a "similar value" tip appears.
 */
#include "main/args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/args_text.h"

namespace moss {
namespace {

// Expected -h text: one line per option, with the default and the possible values folded into that
// option's line.
const std::string SHORT_HELP =
    "Fast disk space analyzer with treemap visualization\n"
    "\n"
    "Usage: moss-grange [OPTIONS] [PATH]\n"
    "\n"
    "Arguments:\n"
    "  [PATH]  Path to analyze (required in CLI mode)\n"
    "\n"
    "Options:\n"
    "      --cli              Run in CLI mode (no GUI)\n"
    "  -f, --format <FORMAT>  Output format (summary, json, top) [default: summary] [possible "
    "values: summary, json, top]\n"
    "  -n, --top <TOP>        Number of top items to show (used with --format top) [default: "
    "10]\n"
    "      --ssd              Force SSD mode (parallel scanning, 3×CPU workers)\n"
    "      --hdd              Force HDD mode (sequential scanning, 1 worker)\n"
    "  -h, --help             Print help (see more with '--help')\n"
    "  -V, --version          Print version\n";

// Expected --help text: each option's help sits on its own indented line, and every format value
// is listed with its description; the lines holding only spaces belong to the expected text and
// must match byte for byte.
const std::string LONG_HELP =
    "Analyze disk space usage with a fast parallel scanner.\n"
    "Run without arguments to start GUI mode.\n"
    "Use --cli flag for command line output.\n"
    "\n"
    "Usage: moss-grange [OPTIONS] [PATH]\n"
    "\n"
    "Arguments:\n"
    "  [PATH]\n"
    "          Path to analyze (required in CLI mode)\n"
    "\n"
    "Options:\n"
    "      --cli\n"
    "          Run in CLI mode (no GUI)\n"
    "\n"
    "  -f, --format <FORMAT>\n"
    "          Output format (summary, json, top)\n"
    "          \n"
    "          [default: summary]\n"
    "\n"
    "          Possible values:\n"
    "          - summary: Summary with total size, file count, directory count\n"
    "          - json:    Full tree as JSON\n"
    "          - top:     Top N largest items\n"
    "\n"
    "  -n, --top <TOP>\n"
    "          Number of top items to show (used with --format top)\n"
    "          \n"
    "          [default: 10]\n"
    "\n"
    "      --ssd\n"
    "          Force SSD mode (parallel scanning, 3×CPU workers)\n"
    "\n"
    "      --hdd\n"
    "          Force HDD mode (sequential scanning, 1 worker)\n"
    "\n"
    "  -h, --help\n"
    "          Print help (see a summary with '-h')\n"
    "\n"
    "  -V, --version\n"
    "          Print version\n";

// Pieces of the expected error texts. Most refusals end in USAGE then MORE. Invalid or missing
// values for --format and --top leave USAGE out, and format refusals put FORMAT_VALUES_LINE before
// any tip.
const std::string USAGE = "\n\nUsage: moss-grange [OPTIONS] [PATH]";
const std::string MORE = "\n\nFor more information, try '--help'.\n";
const std::string FORMAT_VALUES_LINE = "\n  [possible values: summary, json, top]";

// The cases' expected usage line names only the last part of this path, so the directories in
// front must not show up in any message.
std::vector<std::string> command_line(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/local/bin/moss-grange");
    return args;
}

// One refusal case: the arguments after the program, plus the exact text, stream and exit code.
// Help and version also come back through the error side, on stdout with code 0.
struct ExitCase {
    std::vector<std::string> args;
    std::string text;
    OutStream stream;
    int code;
};

TEST(ParseArgs, HelpVersionAndRefusalsEndTheProcessWithTheirTextStreamAndCode) {
    // Tips appear only when a rejected format value is close to an allowed one. 'Top' gets 'top',
    // 'jsn' gets 'json' and 'su' gets 'summary', while 'JSON' and 'xml' get none, so the
    // comparison is case-sensitive.
    const std::string top_tip = "\n\n  tip: a similar value exists: 'top'";
    const std::string json_tip = "\n\n  tip: a similar value exists: 'json'";
    // Other cases pin down word handling. -n does not take --cli or -- as its value, but it does
    // take -1, which then fails as a digit. 18446744073709551616 is one past the largest 64-bit
    // value, so it is too large, while the accepted cases show that 18446744073709551615 fits. In
    // -Vh the version, named first, is what comes out.
    const ExitCase cases[] = {
        {{"-h"}, SHORT_HELP, OutStream::Stdout, 0},
        {{"--help"}, LONG_HELP, OutStream::Stdout, 0},
        {{"-V"}, "moss-grange 2.0.0\n", OutStream::Stdout, 0},
        {{"--version"}, "moss-grange 2.0.0\n", OutStream::Stdout, 0},
        // Help wins over everything that is only checked after parsing.
        {{"--cli", "-h"}, SHORT_HELP, OutStream::Stdout, 0},
        {{"--help", "--cli", "/nowhere"}, LONG_HELP, OutStream::Stdout, 0},
        {{"--ssd", "--hdd", "--help"}, LONG_HELP, OutStream::Stdout, 0},
        {{"-Vh"}, "moss-grange 2.0.0\n", OutStream::Stdout, 0},
        // Format values: exact, case-sensitive, with a tip when one is close.
        {{"-f", "Top"},
         "error: invalid value 'Top' for '--format <FORMAT>'" + FORMAT_VALUES_LINE + top_tip + MORE,
         OutStream::Stderr,
         2},
        {{"-f", "jsn"},
         "error: invalid value 'jsn' for '--format <FORMAT>'" + FORMAT_VALUES_LINE + json_tip +
             MORE,
         OutStream::Stderr,
         2},
        {{"--format=JSON"},
         "error: invalid value 'JSON' for '--format <FORMAT>'" + FORMAT_VALUES_LINE + MORE,
         OutStream::Stderr,
         2},
        {{"-f", "xml"},
         "error: invalid value 'xml' for '--format <FORMAT>'" + FORMAT_VALUES_LINE + MORE,
         OutStream::Stderr,
         2},
        {{"-f", "su"},
         "error: invalid value 'su' for '--format <FORMAT>'" + FORMAT_VALUES_LINE +
             "\n\n  tip: a similar value exists: 'summary'" + MORE,
         OutStream::Stderr,
         2},
        {{"-f", "t\xFFp"},
         "error: invalid value 't\xEF\xBF\xBDp' for '--format <FORMAT>'" + FORMAT_VALUES_LINE +
             top_tip + MORE,
         OutStream::Stderr,
         2},
        // Missing values.
        {{"-f"},
         "error: a value is required for '--format <FORMAT>' but none was supplied" +
             FORMAT_VALUES_LINE + MORE,
         OutStream::Stderr,
         2},
        {{"--format="},
         "error: a value is required for '--format <FORMAT>' but none was supplied" +
             FORMAT_VALUES_LINE + MORE,
         OutStream::Stderr,
         2},
        {{"-n", "--cli"},
         "error: a value is required for '--top <TOP>' but none was supplied" + MORE,
         OutStream::Stderr,
         2},
        {{"--top", "--", "5"},
         "error: a value is required for '--top <TOP>' but none was supplied" + MORE,
         OutStream::Stderr,
         2},
        // Integer reasons.
        {{"-n", "-1"},
         "error: invalid value '-1' for '--top <TOP>': invalid digit found in string" + MORE,
         OutStream::Stderr,
         2},
        {{"-n", "1.5"},
         "error: invalid value '1.5' for '--top <TOP>': invalid digit found in string" + MORE,
         OutStream::Stderr,
         2},
        {{"--top= 3"},
         "error: invalid value ' 3' for '--top <TOP>': invalid digit found in string" + MORE,
         OutStream::Stderr,
         2},
        {{"-n+"},
         "error: invalid value '+' for '--top <TOP>': invalid digit found in string" + MORE,
         OutStream::Stderr,
         2},
        {{"--top="},
         "error: invalid value '' for '--top <TOP>': cannot parse integer from empty string" + MORE,
         OutStream::Stderr,
         2},
        {{"-n", "99999999999999999999"},
         "error: invalid value '99999999999999999999' for '--top <TOP>': number too large to fit "
         "in target type" +
             MORE,
         OutStream::Stderr,
         2},
        {{"-n", "18446744073709551616"},
         "error: invalid value '18446744073709551616' for '--top <TOP>': number too large to fit "
         "in target type" +
             MORE,
         OutStream::Stderr,
         2},
        {{"-n", "\xFF"},
         "error: invalid UTF-8 was detected in one or more arguments" + USAGE + MORE,
         OutStream::Stderr,
         2},
        // Unknown options and extra values.
        {{"--formt", "json"},
         "error: unexpected argument '--formt' found\n\n  tip: a similar argument exists: "
         "'--format'" +
             USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"--hdd=yes"},
         "error: unexpected value 'yes' for '--hdd' found; no more were expected" + USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"--quiet"},
         "error: unexpected argument '--quiet' found\n\n  tip: to pass '--quiet' as a value, "
         "use '-- --quiet'" +
             USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"-x"},
         "error: unexpected argument '-x' found\n\n  tip: to pass '-x' as a value, use '-- -x'" +
             USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"/a", "/b"},
         "error: unexpected argument '/b' found" + USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"--", "/a", "-b"},
         "error: unexpected argument '-b' found" + USAGE + MORE,
         OutStream::Stderr,
         2},
        // Exclusions and repeats, in either mode.
        {{"--ssd", "--hdd"},
         "error: the argument '--ssd' cannot be used with '--hdd'" + USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"--cli", "--hdd", "/tmp", "--ssd"},
         "error: the argument '--hdd' cannot be used with '--ssd'" + USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"--cli", "--cli"},
         "error: the argument '--cli' cannot be used multiple times" + USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"-f", "json", "--format", "top"},
         "error: the argument '--format <FORMAT>' cannot be used multiple times" + USAGE + MORE,
         OutStream::Stderr,
         2},
        {{"-n", "1", "-n2"},
         "error: the argument '--top <TOP>' cannot be used multiple times" + USAGE + MORE,
         OutStream::Stderr,
         2},
    };
    // ASSERT_FALSE ends the whole test at the first case that parses, because error() has no
    // meaning on a success. Streaming the first argument names the failing row.
    for (const auto& c : cases) {
        const auto parsed = parse_args(command_line(c.args));
        ASSERT_FALSE(parsed.has_value()) << c.args.front();
        EXPECT_EQ(parsed.error().text, c.text) << c.args.front();
        EXPECT_EQ(parsed.error().stream, c.stream) << c.args.front();
        EXPECT_EQ(parsed.error().exit_code, c.code) << c.args.front();
    }
}

// One accepted command line and every field the parse must give; path stays empty unless a
// positional word is present.
struct AcceptCase {
    std::vector<std::string> args;
    bool cli;
    OutputFormat format;
    std::size_t top;
    bool ssd;
    bool hdd;
    std::optional<std::string> path;
};

TEST(ParseArgs, AcceptedCommandLinesGiveTheirOptionsWithDefaultsForTheRest) {
    const auto summary = OutputFormat::Summary;
    const auto top = OutputFormat::Top;
    // Values are taken as a separate word, after =, or glued on (-ftop, -n3). -f=json keeps only
    // what follows the =. -n=007 and +3 show that leading zeros and a plus sign parse. A path
    // holding a byte that isn't valid UTF-8 is kept as given, unlike a --top value with such a
    // byte, which is refused.
    const AcceptCase cases[] = {
        {{}, false, summary, 10, false, false, std::nullopt},
        {{"--cli", "/data"}, true, summary, 10, false, false, "/data"},
        {{"-f", "top", "-n", "3"}, false, top, 3, false, false, std::nullopt},
        {{"--format=top", "--top=3"}, false, top, 3, false, false, std::nullopt},
        {{"--format", "top", "-n", "+3"}, false, top, 3, false, false, std::nullopt},
        {{"-ftop", "-n3"}, false, top, 3, false, false, std::nullopt},
        {{"-f=json", "-n=007"}, false, OutputFormat::Json, 7, false, false, std::nullopt},
        {{"-n", "0"}, false, summary, 0, false, false, std::nullopt},
        {{"-n", "18446744073709551615"}, false, summary, SIZE_MAX, false, false, std::nullopt},
        {{"--ssd"}, false, summary, 10, true, false, std::nullopt},
        {{"/some/file", "--hdd", "-f", "json"},
         false,
         OutputFormat::Json,
         10,
         false,
         true,
         "/some/file"},
        // "--" ends the options; a lone "-" is a value.
        {{"--cli", "--", "--ssd"}, true, summary, 10, false, false, "--ssd"},
        {{"-"}, false, summary, 10, false, false, "-"},
        {{"odd\xFFname/"}, false, summary, 10, false, false, "odd\xFFname/"},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_args(command_line(c.args));
        // The streamed error() is evaluated only when the assertion fails, so it is reached only
        // for a refused line.
        ASSERT_TRUE(parsed.has_value()) << parsed.error().text;
        EXPECT_EQ(parsed->cli, c.cli);
        EXPECT_EQ(parsed->format, c.format);
        EXPECT_EQ(parsed->top, c.top);
        EXPECT_EQ(parsed->ssd, c.ssd);
        EXPECT_EQ(parsed->hdd, c.hdd);
        // Comparing presence first keeps the dereference below from touching an empty optional.
        ASSERT_EQ(parsed->path.has_value(), c.path.has_value());
        if (c.path) {
            // native() gives the raw bytes, so the path with the invalid byte must come back
            // unchanged.
            EXPECT_EQ(parsed->path->native(), *c.path);
        }
    }
}

TEST(ParseArgs, UsageNamesTheProgramAsInvoked) {
    // Appending the unknown --bogus=1 forces a refusal. The text is then cut from "Usage: " up to
    // the next newline, which is the end of the usage line.
    const auto usage_of = [](std::vector<std::string> argv) {
        argv.push_back("--bogus=1");
        const auto parsed = parse_args(argv);
        const std::string& text = parsed.error().text;
        const auto start = text.find("Usage: ");
        return text.substr(start, text.find('\n', start) - start);
    };
    // The usage line takes the last path part of argv[0]. It falls back to the fixed command name
    // when that part isn't valid UTF-8, or is empty, as for "/".
    EXPECT_EQ(usage_of({"/opt/tools/mg"}), "Usage: mg [OPTIONS] [PATH]");
    EXPECT_EQ(usage_of({"mg-2"}), "Usage: mg-2 [OPTIONS] [PATH]");
    EXPECT_EQ(usage_of({"/opt/\xFF"}), "Usage: moss-grange [OPTIONS] [PATH]");
    EXPECT_EQ(usage_of({"/"}), "Usage: moss-grange [OPTIONS] [PATH]");
    // No arguments at all (not even the program): nothing to parse, the defaults hold.
    EXPECT_TRUE(parse_args(std::vector<std::string>{}).has_value());
    // The version line always names the command itself.
    EXPECT_EQ(parse_args(std::vector<std::string>{"mg", "-V"}).error().text, "moss-grange 2.0.0\n");
}

// output_format_values must be indexed by the OutputFormat enum's integer value, with exactly
// three entries.
TEST(ParseArgs, CommandDescriptionCarriesTheAuthorAndTheFormatValues) {
    const Command& command = Args::command();
    EXPECT_EQ(command.name, "moss-grange");
    EXPECT_EQ(command.author, "Quorvane Team");
    const auto values = output_format_values();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[static_cast<int>(OutputFormat::Json)].name, "json");
    EXPECT_EQ(values[static_cast<int>(OutputFormat::Top)].help, "Top N largest items");
}

// Jaro is the mean of m/|a|, m/|b| and (m−t)/m, with m matching characters and t transpositions.
// It is 0 when m is 0 and 1 for two empty strings. For martha and marhta, m=6 and the th/ht swap
// gives t=1.
TEST(JaroSimilarity, MatchesKnownValues) {
    EXPECT_DOUBLE_EQ(jaro_similarity("", ""), 1.0);
    EXPECT_DOUBLE_EQ(jaro_similarity("a", ""), 0.0);
    EXPECT_DOUBLE_EQ(jaro_similarity("martha", "marhta"), (1.0 + 1.0 + 5.0 / 6.0) / 3.0);
    // For dixon and dicksonx, m=4 (d, i, o, n) and t=0, so the score is (4/5 + 4/8 + 1)/3 ≈
    // 0.7667.
    EXPECT_NEAR(jaro_similarity("dixon", "dicksonx"), 0.7667, 1e-4);
    EXPECT_DOUBLE_EQ(jaro_similarity("abc", "xyz"), 0.0);
    // Characters, not bytes: one differing Cyrillic letter out of three.
    EXPECT_NEAR(jaro_similarity("\xD0\xB0\xD0\xB1\xD0\xB2", "\xD0\xB0\xD0\xB1\xD0\xB3"),
                (2.0 / 3 + 2.0 / 3 + 1.0) / 3.0, 1e-12);
}

}  // namespace
}  // namespace moss
