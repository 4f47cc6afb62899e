#include <algorithm>
#include <queue>
#include <string>

#include "cli/console.h"
#include "cli/outputs.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {
namespace {

// Heap order that puts the entry to give up first on top: the smallest size, and among equal
// sizes the one met last, so that the one met earlier stays.
struct GivesWayFirst {
    bool operator()(const TopEntry& a, const TopEntry& b) const {
        if (a.size != b.size)
            return a.size > b.size;
        return a.index < b.index;
    }
};

// The text right-aligned in `width` characters; a longer text is kept whole.
std::string right_aligned(const std::string& text, std::size_t width) {
    const std::size_t chars = utf8_char_count(text);
    if (chars >= width)
        return text;
    std::string out(width - chars, ' ');
    out += text;
    return out;
}

}  // namespace

std::vector<TopEntry> select_top(const Tree& tree, std::size_t n) {
    // Holds at most n entries, however many candidates there are.
    std::priority_queue<TopEntry, std::vector<TopEntry>, GivesWayFirst> held;
    if (n == 0)
        return {};
    for (std::size_t index = 0; index < tree.size(); ++index) {
        const NodeRef node = tree.node(index);
        if (index == tree.root || node.name().empty())
            continue;
        const TopEntry entry{node.size(), node.disk_size(), index, node.is_dir()};
        if (held.size() < n) {
            held.push(entry);
        } else if (entry.size > held.top().size) {
            held.pop();
            held.push(entry);
        }
    }
    std::vector<TopEntry> selected;
    selected.reserve(held.size());
    while (!held.empty()) {
        selected.push_back(held.top());
        held.pop();
    }
    // Popped smallest first, later-met first among equals: reversed, the order is final.
    std::reverse(selected.begin(), selected.end());
    return selected;
}

std::string top_text(const Tree& tree, std::size_t n) {
    const std::vector<TopEntry> selected = select_top(tree, n);
    const std::string rule = repeated("\u2500", 78) + "\n";
    std::string out = "Top " + std::to_string(selected.size()) + " by size:\n" + rule;
    for (std::size_t k = 0; k < selected.size(); ++k) {
        const TopEntry& entry = selected[k];
        out += right_aligned(std::to_string(k + 1), 3);
        out += entry.is_dir ? ". \U0001F4C1 " : ". \U0001F4C4 ";
        out += right_aligned(format_size(entry.size), 12);
        out += " (";
        out += right_aligned(format_size(entry.disk_size), 12);
        out += ")  ";
        out += without_controls(lossy_utf8(tree.node_path(entry.index).native()));
        out += "\n";
    }
    if (selected.empty())
        out += "  (no items found)\n";
    out += rule;
    out += "Total: " + format_size(tree.total_size()) +
           " (disk: " + format_size(tree.total_disk_size()) + ")\n";
    return out;
}

std::optional<int> print_top(const Tree& tree, std::size_t n) {
    return print_out(top_text(tree, n));
}

}  // namespace moss
