#include "main/program.h"

#include <filesystem>
#include <system_error>

#include "cli/console.h"
#include "cli/run_cli.h"
#include "main/args.h"
#include "platform/system_path.h"
#include "util/utf8.h"

namespace moss {
namespace {

enum class PathKind { Missing, NotFolder, Folder };

// Follows links; any failure to read the metadata counts as missing.
PathKind path_kind(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return PathKind::Missing;
    return std::filesystem::is_directory(status) ? PathKind::Folder : PathKind::NotFolder;
}

std::string shown(const std::filesystem::path& path) {
    return lossy_utf8(path.native());
}

int console_mode(const Args& args) {
    if (!args.path) {
        print_err("Error: Path is required in CLI mode\n");
        print_err("Usage: moss-grange --cli <PATH>\n");
        return 1;
    }
    switch (path_kind(*args.path)) {
        case PathKind::Missing:
            print_err("Error: Path does not exist: " + shown(*args.path) + "\n");
            return 1;
        case PathKind::NotFolder:
            print_err("Error: Path is not a directory: " + shown(*args.path) + "\n");
            return 1;
        case PathKind::Folder:
            break;
    }
    // The parser refuses --ssd with --hdd, so --hdd alone decides.
    return run_cli(*args.path, args.format, args.top, args.hdd && !args.ssd);
}

int window_mode(const Args& args, GuiRunner run_gui) {
    std::optional<std::string> start_folder;
    if (args.path) {
        if (path_kind(*args.path) != PathKind::Folder) {
            print_err("Warning: " + shown(*args.path) + " is not a directory, ignoring\n");
        }
        // The window scans it, or says why it cannot. A relative folder is made absolute here,
        // so that the history names the same one.
        start_folder = system_folder_path(*args.path).native();
    }
    if (const auto error = run_gui(std::move(start_folder))) {
        print_err("Error running GUI: " + *error + "\n");
        return 1;
    }
    return 0;
}

}  // namespace

int program_main(std::span<const std::string> argv, GuiRunner run_gui) {
    const auto parsed = parse_args(argv);
    if (!parsed) {
        const ParseExit& exit = parsed.error();
        if (exit.stream == OutStream::Stdout) {
            (void)print_out(exit.text);
        } else {
            print_err(exit.text);
        }
        return exit.exit_code;
    }
    return parsed->cli ? console_mode(*parsed) : window_mode(*parsed, run_gui);
}

}  // namespace moss
