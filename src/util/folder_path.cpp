#include "util/folder_path.h"

#include <string>

namespace moss {

std::filesystem::path strip_trailing_separators(const std::filesystem::path& path) {
    std::string text = path.native();
    // The root's own separator stays: "/" and "//" are roots, not folders with a trailing one.
    const std::size_t keep = path.root_name().native().size() + (path.has_root_directory() ? 1 : 0);
    while (text.size() > keep && text.back() == std::filesystem::path::preferred_separator) {
        text.pop_back();
    }
    return std::filesystem::path(std::move(text));
}

std::filesystem::path normalize_folder_path(const std::filesystem::path& path,
                                            const std::filesystem::path& base) {
    const std::filesystem::path joined = path.is_absolute() ? path : base / path;
    std::filesystem::path out = joined.root_path();
    for (const std::filesystem::path& part : joined.relative_path()) {
        // An empty part is what a trailing separator leaves.
        if (!part.empty() && part != ".") {
            out /= part;
        }
    }
    return strip_trailing_separators(out);
}

}  // namespace moss
