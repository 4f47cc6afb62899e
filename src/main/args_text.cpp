/*
 * Builds every text the command-line parser prints: the help screens, the usage and version lines,
 * and refusals, plus the Jaro similarity behind their "similar" tips. help_screen writes the about
 * text and the usage line, then an Arguments section for positionals and an Options section for
 * the command's named options followed by BUILTINS. Each entry comes from short_entry, which
 * aligns help text in one column, or from long_entry, which indents the text under the option's
 * heading. The parser fills a Refusal, and refusal_text turns it into a message. most_similar
 * scores candidates with jaro_similarity, which compares UTF-8 characters rather than bytes.
 */
#include "main/args_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "util/utf8.h"

namespace moss {
namespace {

// Starts every entry, sets the gap between the heading column and the help text in short help, and
// indents the parts of a refusal.
constexpr std::string_view TAB = "  ";
// Where long help puts each option's text: below the option, indented by ten.
constexpr std::string_view LONG_INDENT = "          ";

// Long help shows LONG_HELP_TEXT for -h instead, because help_of switches it, so each form points
// to the other.
constexpr std::string_view SHORT_HELP_TEXT = "Print help (see more with '--help')";
constexpr std::string_view LONG_HELP_TEXT = "Print help (see a summary with '-h')";

// flag_option sets each long name to its id, so these are --help and --version, listed in this
// order after the command's own options.
constexpr std::array<OptionSpec, 2> BUILTINS = {
    flag_option(HELP_ID, 'h', SHORT_HELP_TEXT),
    flag_option(VERSION_ID, 'V', "Print version"),
};

bool is_positional(const OptionSpec& option) {
    return option.long_name.empty();
}

// Column widths come from utf8_char_count, not byte size, so names with multi-byte characters
// still line up.
std::size_t width(std::string_view text) {
    return utf8_char_count(text);
}

std::string spaces(std::size_t n) {
    return std::string(n, ' ');
}

// Every line after the first gets `indent`, blank ones too.
std::string indent_following_lines(std::string_view text, std::string_view indent) {
    // The first line gets no indent because long_entry writes it just before. For example,
    // "a\n\nb" with indent "X" gives "a\nX\nXb".
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '\n')
            out += indent;
    }
    return out;
}

std::vector<const OptionSpec*> positionals(const Command& command) {
    std::vector<const OptionSpec*> out;
    for (const auto& option : command.options) {
        if (is_positional(option))
            out.push_back(&option);
    }
    return out;
}

std::vector<const OptionSpec*> named_options(const Command& command) {
    std::vector<const OptionSpec*> out;
    for (const auto& option : command.options) {
        if (!is_positional(option))
            out.push_back(&option);
    }
    // Built-ins are added last, so help and version always close the Options section.
    for (const auto& option : BUILTINS)
        out.push_back(&option);
    return out;
}

std::string possible_value_list(std::span<const PossibleValue> values) {
    std::string out;
    for (const auto& value : values) {
        if (!out.empty())
            out += ", ";
        out += value.name;
    }
    return out;
}

// The bracketed facts after an option's text: its default and, in short help, its values.
std::string bracketed_facts(const OptionSpec& option, bool long_form) {
    std::string out;
    // A default is shown only for options that take a value, so a flag's default_value is never
    // printed. Short help also lists the possible values, while long help gives them one per line
    // with their own help.
    if (option.kind != ValueKind::None && !option.default_value.empty()) {
        out += "[default: ";
        out += option.default_value;
        out += "]";
    }
    if (!long_form && !option.possible_values.empty()) {
        if (!out.empty())
            out += " ";
        out += concat({"[possible values: ", possible_value_list(option.possible_values), "]"});
    }
    return out;
}

std::string_view help_of(const OptionSpec& option, bool long_form) {
    if (option.id == HELP_ID && long_form)
        return LONG_HELP_TEXT;
    return option.help;
}

// "  -f, --format <FORMAT>", "      --cli" or "  [PATH]".
std::string option_heading(const OptionSpec& option) {
    std::string out(TAB);
    // Positionals have no dash column. A named option without a short form gets four spaces, the
    // width of "-f, ", so every "--" starts in the same column.
    if (!is_positional(option)) {
        if (option.short_name != 0) {
            out += '-';
            out += option.short_name;
            out += ", ";
        } else {
            out += "    ";
        }
    }
    out += option_display(option);
    return out;
}

std::string short_entry(const OptionSpec& option, std::size_t longest) {
    std::string out = option_heading(option);
    // Pads each entry to longest + 2 characters past the display, so help texts share one column.
    // For a longest display of 17 and an own display of 5, that is 14 spaces. The fixed
    // four-character prefix does not change the alignment.
    out += spaces(longest + TAB.size() - width(option_display(option)));
    std::string text(help_of(option, false));
    const std::string facts = bracketed_facts(option, false);
    if (!facts.empty())
        text += (text.empty() ? "" : " ") + facts;
    return out + text;
}

std::string long_entry(const OptionSpec& option) {
    std::string out = option_heading(option);
    out += "\n";
    out += LONG_INDENT;
    std::string text(help_of(option, true));
    const std::string facts = bracketed_facts(option, true);
    if (!facts.empty())
        text += (text.empty() ? "" : "\n\n") + facts;
    out += indent_following_lines(text, LONG_INDENT);
    if (!option.possible_values.empty()) {
        // Possible-value names are padded to the longest one so their help lines up: with names 3
        // and 7 characters wide, the shorter gets 4 extra spaces after ": ".
        std::size_t longest = 0;
        for (const auto& value : option.possible_values) {
            longest = std::max(longest, width(value.name));
        }
        out += "\n\n";
        out += LONG_INDENT;
        out += "Possible values:";
        for (const auto& value : option.possible_values) {
            out += "\n";
            out += LONG_INDENT;
            out += "- ";
            out += value.name;
            out += ": ";
            out += spaces(longest - width(value.name));
            out += value.help;
        }
    }
    return out;
}

std::string help_screen(const Command& command, std::string_view bin_name, bool long_form) {
    // long_about replaces about only in long help and only when it is not empty.
    std::string out(long_form && !command.long_about.empty() ? command.long_about : command.about);
    out += concat({"\n\n", usage_line(command, bin_name), "\n\n"});
    const std::string_view entry_gap = long_form ? "\n\n" : "\n";
    // The longest display is measured separately for each section, so Arguments and Options are
    // aligned independently.
    const auto section = [&](std::string_view title, const std::vector<const OptionSpec*>& list) {
        std::size_t longest = 0;
        for (const auto* option : list) {
            longest = std::max(longest, width(option_display(*option)));
        }
        out += title;
        out += ":\n";
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i != 0)
                out += entry_gap;
            const OptionSpec& option = *list[i];
            out += long_form ? long_entry(option) : short_entry(option, longest);
        }
    };
    const auto args = positionals(command);
    if (!args.empty()) {
        section("Arguments", args);
        // Leaves a blank line between the Arguments and Options sections; a command without
        // positionals starts directly with Options.
        out += "\n\n";
    }
    section("Options", named_options(command));
    // Strips the padding and newlines left at the end, so every screen ends in exactly one
    // newline.
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n'))
        out.pop_back();
    return out + "\n";
}

// The text split into its characters, each a view of its bytes.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Each byte that is not a UTF-8 continuation byte (10xxxxxx) starts a new character. The scan
    // starts at 1, so leading continuation bytes stay with the first piece, and an empty text
    // gives no pieces.
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            out.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return out;
}

}  // namespace

std::string concat(std::initializer_list<std::string_view> parts) {
    // Sums the sizes first so the result is allocated once.
    std::size_t size = 0;
    for (const auto part : parts)
        size += part.size();
    std::string out;
    out.reserve(size);
    for (const auto part : parts)
        out += part;
    return out;
}

std::span<const OptionSpec> builtin_options() {
    return BUILTINS;
}

std::string option_display(const OptionSpec& option) {
    if (is_positional(option))
        return concat({"[", option.value_name, "]"});
    std::string out = concat({"--", option.long_name});
    if (option.kind != ValueKind::None)
        out += concat({" <", option.value_name, ">"});
    return out;
}

std::string usage_line(const Command& command, std::string_view bin_name) {
    std::string out = concat({"Usage: ", bin_name, " [OPTIONS]"});
    for (const auto* option : positionals(command))
        out += concat({" ", option_display(*option)});
    return out;
}

std::string short_help(const Command& command, std::string_view bin_name) {
    return help_screen(command, bin_name, false);
}

std::string long_help(const Command& command, std::string_view bin_name) {
    return help_screen(command, bin_name, true);
}

std::string version_text(const Command& command) {
    return concat({command.name, " ", command.version, "\n"});
}

std::string refusal_text(const Refusal& refusal, const Command& command,
                         std::string_view bin_name) {
    // The parts are appended in a fixed order: possible values, the similar tip, the "-- ARG" tip,
    // the usage line, then the pointer to --help.
    std::string out = concat({"error: ", refusal.core});
    if (!refusal.possible_values.empty()) {
        out += "\n";
        out += TAB;
        out += "[possible values: ";
        for (std::size_t i = 0; i < refusal.possible_values.size(); ++i) {
            if (i != 0)
                out += ", ";
            out += refusal.possible_values[i];
        }
        out += "]";
    }
    if (!refusal.similar.empty()) {
        out += "\n\n";
        out += TAB;
        out +=
            concat({"tip: a similar ", refusal.similar_kind, " exists: '", refusal.similar, "'"});
    }
    if (!refusal.pass_as_value.empty()) {
        out += "\n\n";
        out += TAB;
        out += concat({"tip: to pass '", refusal.pass_as_value, "' as a value, use '-- ",
                       refusal.pass_as_value, "'"});
    }
    if (refusal.usage)
        out += concat({"\n\n", usage_line(command, bin_name)});
    out += "\n\nFor more information, try '--help'.\n";
    return out;
}

double jaro_similarity(std::string_view a_text, std::string_view b_text) {
    const auto a = characters(a_text);
    const auto b = characters(b_text);
    if (a.empty() && b.empty())
        return 1.0;
    if (a.empty() || b.empty())
        return 0.0;
    if (a.size() == 1 && b.size() == 1)
        return a[0] == b[0] ? 1.0 : 0.0;
    // A character may match only within max(len)/2 - 1 positions, never below 0. Each character of
    // b is used at most once, taking the first free one in the window.
    const std::size_t half = std::max(a.size(), b.size()) / 2;
    const std::size_t range = half > 0 ? half - 1 : 0;
    std::vector<bool> a_matched(a.size(), false);
    std::vector<bool> b_matched(b.size(), false);
    std::size_t matches = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t lo = i > range ? i - range : 0;
        const std::size_t hi = std::min(b.size(), i + range + 1);
        for (std::size_t j = lo; j < hi; ++j) {
            if (!b_matched[j] && a[i] == b[j]) {
                a_matched[i] = b_matched[j] = true;
                ++matches;
                break;
            }
        }
    }
    if (matches == 0)
        return 0.0;
    // Matched characters of a and b are paired in order, and each mismatched pair counts as half a
    // transposition. The integer division in t turns 3 halves into 1.
    std::size_t half_transpositions = 0;
    std::size_t j = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a_matched[i])
            continue;
        while (!b_matched[j])
            ++j;
        if (a[i] != b[j])
            ++half_transpositions;
        ++j;
    }
    const double m = static_cast<double>(matches);
    const double t = static_cast<double>(half_transpositions / 2);
    // Example: for "MARTHA" and "MARHTA", m = 6 and there are 2 half transpositions, so t = 1 and
    // the result is (1 + 1 + 5/6) / 3 ≈ 0.944.
    return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) + (m - t) / m) /
           3.0;
}

std::optional<std::string_view> most_similar(std::string_view given,
                                             std::span<const std::string_view> candidates) {
    std::optional<std::string_view> best;
    // Starting at the threshold means no candidate at or below 0.7 can win, and the result stays
    // empty when none passes.
    double best_score = 0.7;
    for (const auto candidate : candidates) {
        const double score = jaro_similarity(given, candidate);
        if (score > 0.7 && score >= best_score) {
            best = candidate;
            best_score = score;
        }
    }
    return best;
}

}  // namespace moss
