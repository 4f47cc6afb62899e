/*
 * Turns each scan event into a change to the tree's stored records. apply picks a handler by the
 * event's type. A folder or file is stored at its event id, with fillers appended up to it, then
 * linked to its parent, and its folder count or sizes are added to every ancestor by following
 * parent links. Under the window rule, child_arrived counts each child against the entry count
 * from the folder's listing, and complete_if_all_in marks the folder Done once enough have
 * arrived. Under the console rule, dir_listed marks the folder Done at once.
 */
#include "tree/tree_builder.h"

#include <chrono>
#include <type_traits>
#include <variant>

#include "tree/tree_storage.h"

namespace moss {

using namespace tree_layout;

namespace {

// Adds a signed delta, clamping at 0 and 2^64 - 1. A negative delta is negated as -(delta + 1) + 1
// so that INT64_MIN does not overflow: delta -5 gives 4 + 1 = 5, and a total of 3 then becomes 0.
std::uint64_t add_signed_saturating(std::uint64_t total, std::int64_t delta) {
    if (delta >= 0) {
        const auto d = static_cast<std::uint64_t>(delta);
        return total > ~std::uint64_t{0} - d ? ~std::uint64_t{0} : total + d;
    }
    const std::uint64_t d = static_cast<std::uint64_t>(-(delta + 1)) + 1;
    return total < d ? 0 : total - d;
}

// Counts stop at 2^64 - 1 instead of wrapping to 0.
std::uint64_t inc_saturating(std::uint64_t value) {
    return value == ~std::uint64_t{0} ? value : value + 1;
}

// The value the record keeps for a modification time; a file without one stores 0 and leaves
// FLAG_MODIFIED clear.
std::int64_t to_ns(WallTime t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

}  // namespace

AppliedEvent TreeBuilder::apply(const ScanEvent::Data& event) {
    return std::visit(
        [this](const auto& e) -> AppliedEvent {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, ScanEvent::NewDir>) {
                return new_dir(e.id, e.parent, e.name, NodeState::Kind::Pending);
            } else if constexpr (std::is_same_v<E, ScanEvent::DirListed>) {
                return dir_listed(e.id, e.entry_count);
            } else if constexpr (std::is_same_v<E, ScanEvent::Skipped>) {
                // Kind becomes Skipped only when the folder was stored and linked; Refused and
                // MissingParent are passed through unchanged.
                AppliedEvent out = new_dir(e.id, e.parent, e.name, NodeState::Kind::Done);
                if (out.kind == AppliedEvent::Kind::Changed) {
                    out.kind = AppliedEvent::Kind::Skipped;
                }
                return out;
            } else if constexpr (std::is_same_v<E, ScanEvent::File>) {
                return file(e);
            } else if constexpr (std::is_same_v<E, ScanEvent::Error>) {
                return error(e);
            } else {
                // Any other alternative of the event variant counts as the end of the scan.
                return {AppliedEvent::Kind::Finished, 0, false};
            }
        },
        event);
}

// The id is not checked here; callers have already called make_room for it. When the parent is
// outside the arena, neither the parent link nor the child entry is written.
bool TreeBuilder::link(NodeIndex id, NodeIndex parent) {
    if (!tree_.contains(parent)) {
        return false;
    }
    tree_.rec(id).parent = static_cast<std::uint32_t>(parent);
    tree_.append_child(parent, id);
    return true;
}

// Only a folder whose listing has arrived (FLAG_EXPECTED set) can complete. The >= test keeps it
// Done if extra children arrive: expected 3 and received 3 or 4 both mark it Done.
void TreeBuilder::complete_if_all_in(NodeIndex folder) {
    Tree::Record& r = tree_.rec(folder);
    if ((r.packed & FLAG_EXPECTED) != 0 &&
        tree_.storage_->received(folder, r) >= tree_.storage_->expected(folder, r)) {
        tree_.set_state(folder, NodeState::done());
    }
}

void TreeBuilder::child_arrived(NodeIndex parent) {
    if (rule_ != CollectRule::Window) {
        return;
    }
    Tree::Record& r = tree_.rec(parent);
    // The record's own counter is raised in place while below BIG_COUNT - 1; past that, the count
    // goes through the storage's received and set_received pair.
    if (r.received_children < BIG_COUNT - 1) {
        ++r.received_children;
    } else {
        tree_.storage_->set_received(parent, r, tree_.storage_->received(parent, r) + 1);
    }
    complete_if_all_in(parent);
}

// Ids at or above MAX_NODES are refused before make_room, so the arena never grows past that
// limit.
AppliedEvent TreeBuilder::new_dir(NodeIndex id, NodeIndex parent, std::string_view name,
                                  NodeState::Kind state) {
    if (id >= Tree::MAX_NODES) {
        return {AppliedEvent::Kind::Refused, id, false};
    }
    tree_.make_room(id);
    Tree::Record& r = tree_.rec(id);
    // The children slot is saved before the record is reset, so a repeated event for this id
    // clears and reuses its list instead of adding another entry to child_lists.
    const std::uint32_t slot = r.children_slot;
    tree_.storage_->errors.erase(id);
    tree_.storage_->forget_big(id, r);
    // The folder counts itself, so dir_count starts at 1. The old error message and big counts
    // were dropped just above, because the reset record no longer points to them.
    r = Tree::Record{0, 0, 0, 1, 0, with_state(FLAG_DIR, state), 0, 0, NO_LINK, NO_LINK};
    tree_.set_name(id, name);
    if (slot != NO_LINK) {
        tree_.storage_->child_lists[slot].clear();
        tree_.rec(id).children_slot = slot;
    } else {
        tree_.rec(id).children_slot =
            static_cast<std::uint32_t>(tree_.storage_->child_lists.size());
        tree_.storage_->child_lists.emplace_back();
    }
    // A root is stored unlinked and adds to no ancestor.
    if (parent == NO_PARENT) {
        return {AppliedEvent::Kind::Changed, id, true};
    }
    // The node stays stored, but no ancestor's folder count is raised.
    if (!link(id, parent)) {
        return {AppliedEvent::Kind::MissingParent, id, true};
    }
    child_arrived(parent);
    // Bounded by the arena size: a parent cycle in the tree must not hang the collector.
    NodeIndex current = parent;
    // Adds one folder to the parent and every ancestor above it. For a new folder under root/a/b,
    // the folders b, a and root each gain 1.
    for (std::size_t steps = 0; steps < tree_.size(); ++steps) {
        Tree::Record& a = tree_.rec(current);
        a.dir_count = inc_saturating(a.dir_count);
        if (a.parent == NO_LINK || a.parent >= tree_.size()) {
            break;
        }
        current = a.parent;
    }
    return {AppliedEvent::Kind::Changed, id, true};
}

AppliedEvent TreeBuilder::dir_listed(NodeIndex id, std::uint64_t entry_count) {
    // An unknown id changes nothing but is still reported as Changed.
    if (!tree_.contains(id)) {
        return {AppliedEvent::Kind::Changed, id, false};
    }
    tree_.set_expected_children(id, entry_count);
    if (rule_ == CollectRule::Console) {
        tree_.set_state(id, NodeState::done());
    } else {
        // Children can arrive before the listing, so the folder may already be complete here.
        complete_if_all_in(id);
    }
    return {AppliedEvent::Kind::Changed, id, false};
}

AppliedEvent TreeBuilder::file(const ScanEvent::File& e) {
    if (e.id >= Tree::MAX_NODES) {
        return {AppliedEvent::Kind::Refused, e.id, false};
    }
    tree_.make_room(e.id);
    Tree::Record& r = tree_.rec(e.id);
    // When a folder id is reused for a file, swapping with an empty vector releases the list's
    // memory. The slot itself stays in child_lists, unreferenced once the record is reset.
    if (r.children_slot != NO_LINK) {
        std::vector<std::uint32_t>().swap(tree_.storage_->child_lists[r.children_slot]);
    }
    // The errors map is looked up only when these bits of packed are non-zero.
    if ((r.packed & (3u << FLAG_BITS)) != 0) {
        tree_.storage_->errors.erase(e.id);
    }
    tree_.storage_->forget_big(e.id, r);
    const auto size = static_cast<std::uint64_t>(e.size);
    const auto disk_size = static_cast<std::uint64_t>(e.disk_size);
    r = Tree::Record{size,
                     disk_size,
                     1,
                     0,
                     e.modified ? to_ns(*e.modified) : 0,
                     with_state(e.modified ? FLAG_MODIFIED : 0, NodeState::Kind::Done),
                     0,
                     0,
                     NO_LINK,
                     NO_LINK};
    tree_.set_name(e.id, e.name);
    // Files have no root case: a parent outside the arena always gives MissingParent, with no
    // totals updated.
    if (!link(e.id, e.parent)) {
        return {AppliedEvent::Kind::MissingParent, e.id, true};
    }
    child_arrived(e.parent);
    NodeIndex current = e.parent;
    // Ancestors receive the event's signed sizes through add_signed_saturating and one more file
    // each. The walk is bounded like the folder walk.
    for (std::size_t steps = 0; steps < tree_.size(); ++steps) {
        Tree::Record& a = tree_.rec(current);
        a.size = add_signed_saturating(a.size, e.size);
        a.disk_size = add_signed_saturating(a.disk_size, e.disk_size);
        a.file_count = inc_saturating(a.file_count);
        if (a.parent == NO_LINK || a.parent >= tree_.size()) {
            break;
        }
        current = a.parent;
    }
    return {AppliedEvent::Kind::Changed, e.id, true};
}

AppliedEvent TreeBuilder::error(const ScanEvent::Error& e) {
    if (tree_.contains(e.id)) {
        tree_.set_state(e.id, NodeState::error(e.message));
    }
    // A file whose metadata failed still counts as a child of its folder in the window.
    if (e.id != e.parent && tree_.contains(e.parent)) {
        child_arrived(e.parent);
    }
    return {AppliedEvent::Kind::Changed, e.id, false};
}

}  // namespace moss
