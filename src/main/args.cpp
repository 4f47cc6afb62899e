/*
 * Parses the command line against a fixed option table plus the built-in help and version options.
 * The result is either the filled Args or a ParseExit that carries the text to print, its stream
 * and its exit code. Parser walks the arguments once: each one is a long option, a cluster of
 * short options, the value an earlier option waits for, or a positional. An option whose value is
 * not in the same argument is held in pending_; the next option, "--" or the end of input turns it
 * into a missing-value refusal. Exclusive pairs are checked only after every argument has been
 * accepted.
 */
#include "main/args.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "main/args_text.h"
#include "util/utf8.h"

namespace moss {
namespace {

// Row order is the OutputFormat numbering, because mark casts the index of the matched row to
// OutputFormat.
constexpr std::array<PossibleValue, 3> FORMAT_VALUES = {{
    {"summary", "Summary with total size, file count, directory count"},
    {"json", "Full tree as JSON"},
    {"top", "Top N largest items"},
}};

// Starts from a flag built by flag_option and adds the value name, default and kind. Any kind
// other than None makes the parser expect a value for this option.
constexpr OptionSpec valued(std::string_view id, char short_name, std::string_view value_name,
                            std::string_view default_value, std::string_view help, ValueKind kind) {
    OptionSpec spec = flag_option(id, short_name, help);
    spec.value_name = value_name;
    spec.default_value = default_value;
    spec.kind = kind;
    return spec;
}

constexpr OptionSpec choice(OptionSpec spec, std::span<const PossibleValue> values) {
    spec.possible_values = values;
    return spec;
}

// No long name is set here, and positional() hands a bare argument to the first option with an
// empty long_name that has not been given yet.
constexpr OptionSpec positional_value(std::string_view id, std::string_view value_name,
                                      std::string_view help) {
    OptionSpec spec;
    spec.id = id;
    spec.value_name = value_name;
    spec.help = help;
    spec.kind = ValueKind::Path;
    return spec;
}

// path is the only positional in this table, so the first bare argument fills it and a second one
// is refused.
constexpr std::array<OptionSpec, 6> OPTIONS = {
    flag_option("cli", 0, "Run in CLI mode (no GUI)"),
    choice(valued("format", 'f', "FORMAT", "summary", "Output format (summary, json, top)",
                  ValueKind::Choice),
           FORMAT_VALUES),
    valued("top", 'n', "TOP", "10", "Number of top items to show (used with --format top)",
           ValueKind::Unsigned),
    flag_option("ssd", 0, "Force SSD mode (parallel scanning, 3×CPU workers)", "hdd"),
    flag_option("hdd", 0, "Force HDD mode (sequential scanning, 1 worker)", "ssd"),
    positional_value("path", "PATH", "Path to analyze (required in CLI mode)"),
};

constexpr Command COMMAND = {
    "moss-grange",
    MOSS_VERSION,
    "Quorvane Team",
    "Fast disk space analyzer with treemap visualization",
    "Analyze disk space usage with a fast parallel scanner.\n"
    "Run without arguments to start GUI mode.\n"
    "Use --cli flag for command line output.",
    OPTIONS,
};

// An unsigned machine-word integer: an optional "+" and decimal digits. Returns why the text is
// refused, if it is; the first fault from the left decides.
std::optional<std::string_view> parse_unsigned(std::string_view text, std::size_t& out) {
    if (text.empty())
        return "cannot parse integer from empty string";
    // A lone sign has no digits and gets the invalid-digit reason rather than the empty-string
    // one.
    if (text.size() == 1 && (text[0] == '+' || text[0] == '-')) {
        return "invalid digit found in string";
    }
    // Only "+" is stripped. A leading "-" stays and is refused below as an invalid digit.
    if (text[0] == '+')
        text.remove_prefix(1);
    std::size_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return "invalid digit found in string";
        const auto digit = static_cast<std::size_t>(c - '0');
        // Checks before multiplying, because value * 10 + digit fits only if value <= (SIZE_MAX -
        // digit) / 10. With a 64-bit size_t, 18446744073709551615 is accepted and
        // 18446744073709551616 gives the too-large reason.
        if (value > (SIZE_MAX - digit) / 10)
            return "number too large to fit in target type";
        value = value * 10 + digit;
    }
    out = value;
    return std::nullopt;
}

// The file name of the first argument when it is valid text, else the command's name.
std::string bin_name_of(std::span<const std::string> argv, const Command& command) {
    if (argv.empty())
        return std::string(command.name);
    std::string_view path = argv[0];
    // Trailing slashes are dropped first, so "dir/tool/" gives "tool". A path of only slashes
    // shrinks to "/", and rfind then leaves an empty name that falls back to the command name.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || !is_valid_utf8(name)) {
        return std::string(command.name);
    }
    return std::string(name);
}

// The first UTF-8 character of `text`, or its first byte when that starts no character.
std::string_view first_char(std::string_view text) {
    std::size_t n = 1;
    // Counts continuation bytes (10xxxxxx) after the first, up to 4 bytes in all. "é" (C3 A9)
    // gives a 2-byte view, while a stray continuation byte at the front still yields that single
    // byte.
    while (n < text.size() && n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return text.substr(0, n);
}

using Stop = std::optional<ParseExit>;

class Parser {
  public:
    Parser(const Command& command, std::span<const std::string> argv)
        : command_(command), argv_(argv), bin_name_(bin_name_of(argv, command)) {
        for (const auto& option : command.options)
            all_.push_back(&option);
        for (const auto& option : builtin_options())
            all_.push_back(&option);
        // present_ is indexed like all_, so one index names the same option in all_, present_ and
        // order_.
        present_.assign(all_.size(), false);
    }

    Result<Args, ParseExit> run() {
        // Index 0 is the program path, used only for bin_name_.
        for (std::size_t i = 1; i < argv_.size(); ++i) {
            if (Stop stop = step(argv_[i]))
                return Unexpected(std::move(*stop));
        }
        // An option still waiting for its value at the end is refused here, before conflicts are
        // checked.
        if (Stop stop = resolve_pending())
            return Unexpected(std::move(*stop));
        if (Stop stop = check_conflicts())
            return Unexpected(std::move(*stop));
        return args_;
    }

  private:
    Stop step(const std::string& arg) {
        if (!trailing_) {
            // After "--" every argument is positional. An option still waiting for a value is
            // refused, because "--" cannot be its value.
            if (arg == "--") {
                trailing_ = true;
                return resolve_pending();
            }
            if (arg.starts_with("--"))
                return long_option(std::string_view(arg).substr(2), arg);
            // A negative number after an option that waits for its value is that value, so
            // that "-n -1" is refused for its sign rather than as an unknown option.
            const bool negative_number =
                arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
            // A lone "-" is not treated as an option; it falls through to be a pending value or a
            // positional.
            if (arg.size() > 1 && arg[0] == '-' && !(pending_ && negative_number))
                return short_cluster(std::string_view(arg));
            // A plain argument that follows a valued option with no inline value becomes that
            // value, so "-n 5" sets top from "5".
            if (pending_) {
                const std::size_t index = *pending_;
                pending_.reset();
                return take_value(index, arg);
            }
        }
        return positional(arg);
    }

    Stop long_option(std::string_view body, const std::string& whole) {
        // Only the first '=' splits, so "--format=a=b" gives the value "a=b". "--format=" gives an
        // empty value, which take_value treats as missing for a choice.
        const auto eq = body.find('=');
        const std::string_view name = body.substr(0, eq);
        std::optional<std::string_view> value;
        if (eq != std::string_view::npos)
            value = body.substr(eq + 1);
        // A bare "--" is handled in step, so an empty name here comes from text such as "--=x".
        if (name.empty())
            return unknown(lossy_utf8(whole), {});
        for (std::size_t i = 0; i < all_.size(); ++i) {
            if (all_[i]->long_name == name)
                return react(i, value, true);
        }
        // No exact match was found, so every long name is gathered for most_similar to choose a
        // suggestion from.
        std::vector<std::string_view> longs;
        for (const auto* option : all_) {
            if (!option->long_name.empty())
                longs.push_back(option->long_name);
        }
        const std::string shown = concat({"--", lossy_utf8(name)});
        const auto similar = most_similar(lossy_utf8(name), longs);
        return unknown(shown, similar ? concat({"--", *similar}) : std::string());
    }

    Stop short_cluster(std::string_view arg) {
        std::string_view rest = arg.substr(1);
        while (!rest.empty()) {
            const std::string_view c = first_char(rest);
            rest.remove_prefix(c.size());
            std::optional<std::size_t> found;
            // Only a single-byte character can match a short name. If two options share a letter,
            // the loop keeps the last match.
            for (std::size_t i = 0; i < all_.size() && c.size() == 1; ++i) {
                if (all_[i]->short_name != 0 && all_[i]->short_name == c[0])
                    found = i;
            }
            if (!found)
                return unknown(concat({"-", lossy_utf8(c)}), {});
            // Flags in a cluster are applied one after another, and each one still passes the
            // repeat check in react.
            if (all_[*found]->kind == ValueKind::None) {
                if (Stop stop = react(*found, std::nullopt, false))
                    return stop;
                continue;
            }
            // A valued option ends the cluster: the rest of the argument, after an optional '=',
            // is its value. So "-n5" and "-n=5" both give 5, and with nothing left the next
            // argument is awaited.
            std::optional<std::string_view> value;
            if (rest.starts_with('=')) {
                value = rest.substr(1);
            } else if (!rest.empty()) {
                value = rest;
            }
            return react(*found, value, false);
        }
        return std::nullopt;
    }

    // An option named on the command line, with the value written into the same argument.
    Stop react(std::size_t index, std::optional<std::string_view> value, bool long_form) {
        // Any earlier option still waiting is refused first, so "-n --cli" reports the missing
        // value for -n.
        if (Stop stop = resolve_pending())
            return stop;
        const OptionSpec& option = *all_[index];
        if (option.kind == ValueKind::None && value) {
            return refuse(concat({"unexpected value '", lossy_utf8(*value), "' for '",
                                  option_display(option), "' found; no more were expected"}),
                          true);
        }
        // Help and version end parsing at once on stdout with code 0. They return before the
        // repeat check, and the long form gives long_help while a short form gives short_help.
        if (option.id == HELP_ID) {
            return ParseExit{
                long_form ? long_help(command_, bin_name_) : short_help(command_, bin_name_),
                OutStream::Stdout, 0};
        }
        if (option.id == VERSION_ID)
            return ParseExit{version_text(command_), OutStream::Stdout, 0};
        // present_ also covers positionals and valued options, so any second use is refused even
        // if it repeats the same value.
        if (present_[index]) {
            return refuse(concat({"the argument '", option_display(option),
                                  "' cannot be used multiple times"}),
                          true);
        }
        if (option.kind == ValueKind::None)
            return mark(index, {});
        if (value)
            return take_value(index, *value);
        // The next argument supplies the value; step passes it to take_value through pending_.
        pending_ = index;
        return std::nullopt;
    }

    Stop positional(const std::string& arg) {
        for (std::size_t i = 0; i < all_.size(); ++i) {
            if (all_[i]->long_name.empty() && !present_[i])
                return take_value(i, arg);
        }
        return refuse(concat({"unexpected argument '", lossy_utf8(arg), "' found"}), true);
    }

    // An option that still waits for its value when the next option, "--" or the end comes.
    Stop resolve_pending() {
        if (!pending_)
            return std::nullopt;
        const OptionSpec& option = *all_[*pending_];
        pending_.reset();
        return missing_value(option);
    }

    Stop missing_value(const OptionSpec& option) {
        Refusal refusal;
        refusal.core = concat(
            {"a value is required for '", option_display(option), "' but none was supplied"});
        refusal.possible_values = value_names(option);
        return refuse(refusal);
    }

    Stop take_value(std::size_t index, std::string_view value) {
        const OptionSpec& option = *all_[index];
        switch (option.kind) {
            case ValueKind::Choice: {
                // An empty choice, as from "--format=", is reported as a missing value together
                // with the list of valid names.
                if (value.empty())
                    return missing_value(option);
                // The match is exact and case-sensitive. v is the row index that mark turns into
                // an OutputFormat.
                for (std::size_t v = 0; v < option.possible_values.size(); ++v) {
                    if (option.possible_values[v].name == value)
                        return mark(index, value, v);
                }
                const std::string shown = lossy_utf8(value);
                const auto names = value_names(option);
                const auto similar = most_similar(shown, names);
                Refusal refusal;
                refusal.core =
                    concat({"invalid value '", shown, "' for '", option_display(option), "'"});
                refusal.possible_values = names;
                if (similar) {
                    refusal.similar_kind = "value";
                    refusal.similar = std::string(*similar);
                }
                return refuse(refusal);
            }
            case ValueKind::Unsigned: {
                // Checked first because the refusal below quotes the value as it is, without
                // lossy_utf8.
                if (!is_valid_utf8(value)) {
                    return refuse("invalid UTF-8 was detected in one or more arguments", true);
                }
                std::size_t number = 0;
                // For example, "-n 1x" is refused with the invalid-digit reason, and unlike most
                // refusals here, usage is set to false.
                if (const auto reason = parse_unsigned(value, number)) {
                    return refuse(concat({"invalid value '", value, "' for '",
                                          option_display(option), "': ", *reason}),
                                  false);
                }
                return mark(index, value, number);
            }
            case ValueKind::Path:
            case ValueKind::None:
                return mark(index, value);
        }
        return mark(index, value);
    }

    // Records an accepted option into Args: its text, and for a number or a choice its value or
    // the position of the value in the list.
    Stop mark(std::size_t index, std::string_view text, std::size_t number = 0) {
        // order_ keeps the order in which options were accepted, which check_conflicts follows
        // when it names the pair.
        present_[index] = true;
        order_.push_back(index);
        const std::string_view id = all_[index]->id;
        if (id == "cli")
            args_.cli = true;
        if (id == "ssd")
            args_.ssd = true;
        if (id == "hdd")
            args_.hdd = true;
        if (id == "path")
            args_.path = std::filesystem::path(std::string(text));
        if (id == "top")
            args_.top = number;
        // For a choice, number is the row index in FORMAT_VALUES.
        if (id == "format")
            args_.format = static_cast<OutputFormat>(number);
        return std::nullopt;
    }

    // The first option given that has a partner it excludes also given.
    Stop check_conflicts() {
        // Each option is in order_ at most once, thanks to present_. Because the outer loop
        // follows order_, the option given earlier is named first, whichever side declares the
        // conflict.
        for (const std::size_t index : order_) {
            const OptionSpec& option = *all_[index];
            for (const std::size_t other : order_) {
                const OptionSpec& partner = *all_[other];
                const bool excluded =
                    (!option.conflicts_with.empty() && option.conflicts_with == partner.id) ||
                    (!partner.conflicts_with.empty() && partner.conflicts_with == option.id);
                if (other != index && excluded) {
                    return refuse(concat({"the argument '", option_display(option),
                                          "' cannot be used with '", option_display(partner), "'"}),
                                  true);
                }
            }
        }
        return std::nullopt;
    }

    Stop unknown(const std::string& shown, const std::string& similar) {
        Refusal refusal;
        refusal.core = concat({"unexpected argument '", shown, "' found"});
        refusal.usage = true;
        if (!similar.empty()) {
            refusal.similar_kind = "argument";
            refusal.similar = similar;
        } else if (has_positional() && !pending_) {
            refusal.pass_as_value = shown;
        }
        return refuse(std::move(refusal));
    }

    bool has_positional() const {
        for (const auto* option : all_) {
            if (option->long_name.empty())
                return true;
        }
        return false;
    }

    static std::vector<std::string_view> value_names(const OptionSpec& option) {
        std::vector<std::string_view> out;
        for (const auto& value : option.possible_values)
            out.push_back(value.name);
        return out;
    }

    Stop refuse(std::string core, bool usage) const {
        Refusal refusal;
        refusal.core = std::move(core);
        refusal.usage = usage;
        return refuse(refusal);
    }

    // Every refusal exits with code 2 on stderr.
    Stop refuse(const Refusal& refusal) const {
        return ParseExit{refusal_text(refusal, command_, bin_name_), OutStream::Stderr, 2};
    }

    const Command& command_;
    std::span<const std::string> argv_;
    std::string bin_name_;
    std::vector<const OptionSpec*> all_;
    std::vector<bool> present_;
    std::vector<std::size_t> order_;
    std::optional<std::size_t> pending_;
    bool trailing_ = false;
    Args args_;
};

}  // namespace

std::span<const PossibleValue> output_format_values() {
    return FORMAT_VALUES;
}

const Command& Args::command() {
    return COMMAND;
}

// A fresh Parser is built for each call, so no state carries over between parses.
Result<Args, ParseExit> parse_args(std::span<const std::string> argv) {
    return Parser(Args::command(), argv).run();
}

}  // namespace moss
