#include "gui/glyph_needs.h"

#include <cstdint>
#include <cstring>

namespace moss {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Length of the UTF-8 sequence at `i` and its code point; 0 for a byte that starts none.
std::size_t decode_at(std::string_view text, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    return length;
}

}  // namespace

void GlyphNeeds::note_text(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Names are mostly ASCII: skip eight bytes at a time while no byte has its high bit.
        if (i + 8 <= text.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, 8);
            if ((word & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = decode_at(text, i, code);
        if (length == 0) {
            ++i;
            continue;
        }
        i += length;
        if (code < seen_.size() && !seen_.test(code)) {
            seen_.set(code);
            new_.push_back(code);
        }
    }
}

void GlyphNeeds::note_tree(Tree& tree) {
    for (const std::string_view run : tree.take_unread_names()) {
        note_text(run);
    }
}

void GlyphNeeds::note_history(const std::vector<HistoryEntry>& entries) {
    std::string mark = std::to_string(entries.size());
    if (!entries.empty()) {
        mark += '/' + entries.front().id + '/' + entries.back().id;
    }
    if (history_mark_ == mark) {
        return;
    }
    history_mark_ = std::move(mark);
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
