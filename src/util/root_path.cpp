/*
 * Strips trailing slashes but keeps a lone "/", then takes the text after the last slash; an
 * empty, "." or ".." component gives nothing.
 */
#include "util/root_path.h"

namespace moss {

std::optional<std::string_view> root_last_component(std::string_view root) {
    while (root.size() > 1 && root.back() == '/') {
        root.remove_suffix(1);
    }
    const std::size_t slash = root.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? root : root.substr(slash + 1);
    if (last.empty() || last == "." || last == "..") {
        return std::nullopt;
    }
    return last;
}

}  // namespace moss
