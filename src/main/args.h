// The command line: the options structure, the command description it is parsed with, and the
// parser. Parsing is a pure function of the argument vector: it gives either the options or the
// text, stream and exit code with which the process must end (help, version or a refusal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_format.h"
#include "util/result.h"

namespace moss {

// One accepted value of a choice option, as written on the command line, with its help text.
struct PossibleValue {
    std::string_view name;
    std::string_view help;
};

// The values of OutputFormat in the order they are tried and listed.
std::span<const PossibleValue> output_format_values();

enum class ValueKind : std::uint8_t {
    None,      // a flag
    Choice,    // one of `possible_values`, exactly
    Unsigned,  // an unsigned machine-word integer
    Path,      // any bytes, taken unchanged
};

struct OptionSpec {
    std::string_view id;
    char short_name = 0;          // 0 when the option has no short form
    std::string_view long_name;   // empty for a positional value
    std::string_view value_name;  // empty for a flag
    std::string_view default_value;
    std::string_view help;
    ValueKind kind = ValueKind::None;
    std::span<const PossibleValue> possible_values;
    std::string_view conflicts_with;  // id of the option it cannot be used with
};

struct Command {
    std::string_view name;
    std::string_view version;
    std::string_view author;
    std::string_view about;
    std::string_view long_about;
    // In help order; the parser adds -h/--help and -V/--version after them.
    std::span<const OptionSpec> options;
};

struct Args {
    bool cli = false;
    OutputFormat format = OutputFormat::Summary;
    std::size_t top = 10;
    bool ssd = false;
    bool hdd = false;
    std::optional<std::filesystem::path> path;

    static const Command& command();
};

enum class OutStream : std::uint8_t { Stdout, Stderr };

// How the process ends instead of running: the text to print whole on `stream`, and the code.
struct ParseExit {
    std::string text;
    OutStream stream = OutStream::Stdout;
    int exit_code = 0;

    bool operator==(const ParseExit&) const = default;
};

// `argv` is the whole command line, the program itself first (it names the program in the usage
// line). Arguments are raw bytes and need not be valid UTF-8.
Result<Args, ParseExit> parse_args(std::span<const std::string> argv);

}  // namespace moss
