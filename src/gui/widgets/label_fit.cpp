#include "gui/widgets/label_fit.h"

#include "util/format.h"
#include "util/utf8.h"

namespace moss {
namespace {

std::string_view cut_to(std::string_view text, std::size_t n, LabelCut cut, std::string& buffer) {
    switch (cut) {
        case LabelCut::End:
            return truncate_with_ellipsis(text, n, buffer);
        case LabelCut::KeepExtension:
            return truncate_keep_extension(text, n, buffer);
        case LabelCut::EndAnyLength:
        case LabelCut::StartAnyLength:
            break;
    }
    if (n == 0) {
        return {};
    }
    const std::size_t total = utf8_char_count(text);
    if (total <= n) {
        return text;
    }
    if (cut == LabelCut::StartAnyLength) {
        buffer.assign("…");
        buffer += text.substr(utf8_offset_of_char(text, total - (n - 1)));
    } else {
        buffer.assign(text.substr(0, utf8_offset_of_char(text, n - 1)));
        buffer += "…";
    }
    return buffer;
}

// The least n from which truncate_keep_extension keeps a name's extension (two characters of
// its stem and "…" before it), or 0 when it never does.
std::size_t extension_kept_from(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || utf8_char_count(name.substr(0, dot)) <= 1) {
        return 0;
    }
    return utf8_char_count(name.substr(dot)) + 3;
}

}  // namespace

FittedLabel fit_label(std::string_view text, std::size_t max_chars, float room, LabelCut cut,
                      const TextWidth& width, std::string& buffer) {
    const std::string_view first = cut_to(text, max_chars, cut, buffer);
    if (first.empty()) {
        return {};
    }
    const float first_width = width(first);
    if (first_width <= room) {
        return {first, first_width};
    }
    // Search the most characters n that fit, between `fits` (0: nothing drawn) and `too_wide`.
    std::size_t fits = 0;
    float fits_width = 0.0f;
    std::size_t too_wide = utf8_char_count(first);
    auto try_cut = [&](std::size_t n) {
        const std::string_view probe = cut_to(text, n, cut, buffer);
        const float probe_width = probe.empty() ? 0.0f : width(probe);
        if (probe_width <= room) {
            fits = n;
            fits_width = probe_width;
            return true;
        }
        too_wide = n;
        return false;
    };
    // A file name keeps its extension only from some n on; each side of that n widens with n,
    // the two together need not, so the side that keeps the extension is tried first.
    if (cut == LabelCut::KeepExtension) {
        const std::size_t from = extension_kept_from(text);
        if (from > 0 && from < too_wide) {
            try_cut(from);
        }
    }
    while (too_wide - fits > 1) {
        try_cut(fits + (too_wide - fits) / 2);
    }
    // The probes overwrote the buffer: cut once more to the size that fits.
    const std::string_view fitted = cut_to(text, fits, cut, buffer);
    return {fitted, fitted.empty() ? 0.0f : fits_width};
}

FittedLabel fit_to_width(std::string_view text, float room, const TextWidth& width,
                         std::string& buffer, LabelCut cut) {
    return fit_label(text, utf8_char_count(text), room, cut, width, buffer);
}

}  // namespace moss
