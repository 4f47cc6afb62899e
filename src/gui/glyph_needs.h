// The characters that names on show use, each reported once, so that the fonts can take their
// glyphs when they first appear instead of drawing U+FFFD.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/state.h"
#include "history/history_manager.h"
#include "tree/tree.h"

namespace moss {

class GlyphNeeds {
  public:
    // Notes every character of the UTF-8 text outside Basic Latin. Characters above U+FFFF are
    // left out: the toolkit draws none of them.
    void note_text(std::string_view text);
    // Notes the names the tree stored since the last call for it.
    void note_tree(Tree& tree);
    // Notes the history's paths when its list changed since the last call.
    void note_history(const std::vector<HistoryEntry>& entries);

    // The characters noted for the first time since the last call, in the order met.
    std::vector<char32_t> take_new();

  private:
    void note(char32_t code) {
        if (!seen_[code]) {
            seen_[code] = true;
            new_.push_back(code);
        }
    }

    std::bitset<0x10000> seen_;
    std::vector<char32_t> new_;
    // The history's list as last read: its length and first and last ids.
    struct HistoryMark {
        std::size_t count = 0;
        std::string first;
        std::string last;
    };
    std::optional<HistoryMark> history_mark_;
};

// Notes the names of every tab (trees and root paths) and the history's paths.
void note_shown_names(GlyphNeeds& needs, std::vector<TabState>& tabs,
                      const std::optional<HistoryManager>& history);

}  // namespace moss
