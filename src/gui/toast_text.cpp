#include "gui/toast_text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "util/utf8.h"

namespace moss {
namespace {

constexpr std::string_view kEllipsis = "…";

// Where a message names a file: from a '/' that starts the text or follows a blank, up to the
// ": " that brings the reason after it, or to the end. Byte offsets.
struct NamedFile {
    std::size_t begin = 0;
    std::size_t name = 0;  // the file's own name, after the path's last '/'
    std::size_t end = 0;
};

std::optional<NamedFile> find_named_file(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/' || (i > 0 && text[i - 1] != ' ')) {
            continue;
        }
        const std::size_t reason = text.find(": ", i);
        const std::size_t end = reason == std::string_view::npos ? text.size() : reason;
        return NamedFile{i, text.rfind('/', end - 1) + 1, end};
    }
    return std::nullopt;
}

// The lengths at which the detail may be cut after a word, shortest first; 0 (no word) only
// when `none_kept` allows it.
std::vector<std::size_t> word_ends(std::string_view detail, bool none_kept) {
    std::vector<std::size_t> ends;
    if (none_kept) {
        ends.push_back(0);
    }
    for (std::size_t i = 1; i < detail.size(); ++i) {
        if (detail[i] == ' ' && detail[i - 1] != ' ') {
            ends.push_back(i);
        }
    }
    return ends;
}

// The largest i below `count` for which `fits(i)` holds, where it holds for every i below one
// that does; none when it holds for none.
template <class Fits>
std::optional<std::size_t> last_fitting(std::size_t count, const Fits& fits) {
    if (count == 0 || !fits(0)) {
        return std::nullopt;
    }
    std::size_t good = 0;
    std::size_t bad = count;
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

}  // namespace

ToastText toast_text(std::string_view message, float max_height, const WrappedHeight& height,
                     std::string& line_buffer, std::string& cut_buffer) {
    const std::string_view line = without_controls(message, line_buffer);
    if (line.empty()) {
        return {};
    }
    const float whole = height(line);
    if (whole <= max_height) {
        return {line, whole};
    }
    std::string& out = cut_buffer;
    const auto fits = [&] { return height(out) <= max_height; };
    const auto done = [&] { return ToastText{out, height(out)}; };

    const std::optional<NamedFile> file = find_named_file(line);
    const std::string_view head = line.substr(0, file ? file->end : 0);
    const std::string_view detail = line.substr(head.size());
    // With nothing before it, a detail cut to no word would show nothing of the message.
    const std::vector<std::size_t> ends = word_ends(detail, !head.empty());
    // `kept_head` and the most words of the detail that fit after it.
    const auto shorten_detail = [&](std::string_view kept_head) {
        const auto cut_at = [&](std::size_t i) {
            out.assign(kept_head);
            out += detail.substr(0, ends[i]);
            out += kEllipsis;
        };
        const auto best = last_fitting(ends.size(), [&](std::size_t i) {
            cut_at(i);
            return fits();
        });
        if (best) {
            cut_at(*best);
        }
        return best.has_value();
    };
    if (shorten_detail(head)) {
        return done();
    }

    // The opening and the path alone overflow: the path loses folders from its middle, keeping
    // its start and the file's name; a reason that then fits is kept whole (a short one, as "No
    // such file or directory", says more than the folders).
    std::string shortest_head(head);
    if (file && file->name > file->begin + 1) {
        const std::size_t first = file->begin + 1;
        const std::string_view folders = line.substr(first, file->name - 1 - first);
        const std::size_t count = utf8_char_count(folders);
        const std::size_t path_chars = utf8_char_count(head.substr(file->begin));
        const auto head_without = [&](std::size_t removed) {
            // The cut lies in the middle of the path as far as the file's name allows, so that
            // start and end show alike.
            const std::size_t half = (path_chars - removed) / 2;
            const std::size_t left = std::min(half > 0 ? half - 1 : 0, count - removed);
            const std::size_t right_from = left + removed;
            std::string cut(line.substr(0, first));
            cut += folders.substr(0, utf8_offset_of_char(folders, left));
            cut += kEllipsis;
            cut += folders.substr(utf8_offset_of_char(folders, right_from));
            cut += head.substr(file->name - 1);
            return cut;
        };
        // The head that keeps the most folders' characters with `tail` after it still fitting.
        const auto head_before = [&](std::string_view tail) -> std::optional<std::string> {
            const auto kept = last_fitting(count, [&](std::size_t k) {
                out = head_without(count - k);
                out += tail;
                return fits();
            });
            if (!kept) {
                return std::nullopt;
            }
            return head_without(count - *kept);
        };
        if (const auto kept_head = head_before(detail)) {
            out = *kept_head + std::string(detail);
            return done();
        }
        // Else the detail gives way before the path: the path loses what "…" needs, and words
        // of the detail fill what room is left.
        if (const auto kept_head = head_before(kEllipsis)) {
            shortest_head = *kept_head;
            if (shorten_detail(shortest_head)) {
                return done();
            }
        }
        shortest_head = head_without(count);
    }

    // A name or opening longer than the card: the start, cut after a character. "…" alone always
    // fits.
    const std::string rest = shortest_head + std::string(detail);
    const std::size_t total = utf8_char_count(rest);
    const auto kept = last_fitting(total, [&](std::size_t k) {
        out.assign(rest, 0, utf8_offset_of_char(rest, k));
        out += kEllipsis;
        return fits();
    });
    out.assign(rest, 0, utf8_offset_of_char(rest, kept.value_or(0)));
    out += kEllipsis;
    return done();
}

}  // namespace moss
