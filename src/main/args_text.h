// The parser's own texts: help screens, the version line, refusals and the similarity measure
// behind their tips. Internal to the command-line module (args.h).
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "main/args.h"

namespace moss {

// The parts joined into one text.
std::string concat(std::initializer_list<std::string_view> parts);

// A flag named `--ID` (and `-SHORT` when short_name is not 0).
constexpr OptionSpec flag_option(std::string_view id, char short_name, std::string_view help,
                                 std::string_view conflicts_with = {}) {
    OptionSpec spec;
    spec.id = id;
    spec.short_name = short_name;
    spec.long_name = id;
    spec.help = help;
    spec.conflicts_with = conflicts_with;
    return spec;
}

// -h/--help and -V/--version, which the parser adds after a command's own options.
inline constexpr std::string_view HELP_ID = "help";
inline constexpr std::string_view VERSION_ID = "version";
std::span<const OptionSpec> builtin_options();

// How an option is named in texts: "--format <FORMAT>", "--cli", "-x", "[PATH]".
std::string option_display(const OptionSpec& option);

// "Usage: NAME [OPTIONS] [PATH]".
std::string usage_line(const Command& command, std::string_view bin_name);

std::string short_help(const Command& command, std::string_view bin_name);
std::string long_help(const Command& command, std::string_view bin_name);
// "NAME VERSION\n".
std::string version_text(const Command& command);

// One refusal. Every part but `core` is optional and printed in this order after it.
struct Refusal {
    std::string core;
    std::vector<std::string_view> possible_values;
    std::string similar_kind;  // "value" or "argument"
    std::string similar;
    std::string pass_as_value;  // the argument for the "use '-- ARG'" tip
    bool usage = false;
};

// "error: ...", then the parts of the refusal, a blank line and the pointer to --help.
std::string refusal_text(const Refusal& refusal, const Command& command, std::string_view bin_name);

// Jaro similarity of two UTF-8 texts, from 0 (nothing in common) to 1 (equal).
double jaro_similarity(std::string_view a, std::string_view b);

// The candidate most similar to `given` (similarity above 0.7; the last one wins a tie), if any.
std::optional<std::string_view> most_similar(std::string_view given,
                                             std::span<const std::string_view> candidates);

}  // namespace moss
