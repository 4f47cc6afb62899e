#include "gui/glyph_needs.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace moss {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
// The first byte of a word read from memory is its lowest.
static_assert(std::endian::native == std::endian::little);

bool continues(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

}  // namespace

void GlyphNeeds::note_text(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();
    while (p < end) {
        // Names are mostly ASCII: skip eight bytes at a time, then to the first byte of a word
        // that has its high bit.
        if (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            word &= kHighBits;
            if (word == 0) {
                p += 8;
                continue;
            }
            p += std::countr_zero(word) / 8;
        } else if (*p < 0x80) {
            ++p;
            continue;
        }
        const unsigned lead = *p;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF && end - p >= 2 && continues(p[1])) {
            // Runs of two-byte letters (Latin with marks, Greek, Cyrillic, Hebrew, Arabic) stay
            // in this loop.
            do {
                code = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
                p += 2;
                note(code);
            } while (end - p >= 2 && p[0] >= 0xC2 && p[0] <= 0xDF && continues(p[1]));
            continue;
        }
        if (lead >= 0xE0 && lead <= 0xEF && end - p >= 3 && continues(p[1]) && continues(p[2])) {
            code = ((lead & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            p += 3;
        } else {
            // Beyond U+FFFF (drawn by no face of the toolkit) or not UTF-8: skipped.
            ++p;
            continue;
        }
        note(code);
    }
}

void GlyphNeeds::note_tree(Tree& tree) {
    for (const std::string_view run : tree.take_unread_names()) {
        note_text(run);
    }
}

void GlyphNeeds::note_history(const std::vector<HistoryEntry>& entries) {
    // Read every frame: compared in place, built only when the list changed.
    const bool same = history_mark_ && history_mark_->count == entries.size() &&
                      (entries.empty() || (history_mark_->first == entries.front().id &&
                                           history_mark_->last == entries.back().id));
    if (same) {
        return;
    }
    history_mark_ = HistoryMark{entries.size(), entries.empty() ? "" : entries.front().id,
                                entries.empty() ? "" : entries.back().id};
    for (const HistoryEntry& entry : entries) {
        note_text(entry.root_path.native());
    }
}

std::vector<char32_t> GlyphNeeds::take_new() {
    return std::exchange(new_, {});
}

void note_shown_names(GlyphNeeds& needs, std::vector<TabState>& tabs,
                      const std::optional<HistoryManager>& history) {
    for (TabState& tab : tabs) {
        needs.note_tree(tab.tree);
        if (tab.root_path) {
            needs.note_text(tab.root_path->native());
        }
    }
    if (history) {
        needs.note_history(history->entries());
    }
}

}  // namespace moss
