// Applies scan events to a tree by the rules both collectors share. The console rule marks a
// folder done when its listing arrives; the window rule waits until every announced child is in.
#pragma once

#include <cstdint>

#include "scanner/scan_types.h"
#include "tree/tree.h"

namespace moss {

enum class CollectRule : std::uint8_t { Console, Window };

struct AppliedEvent {
    enum class Kind : std::uint8_t {
        Changed,        // a node was stored or updated (or the event changed nothing)
        Skipped,        // a skipped folder was stored at `node`
        Finished,       // the end-of-scan event
        MissingParent,  // a node was stored but its parent lies outside the arena
        Refused,        // an id too large for any arena; nothing was stored
    };
    Kind kind = Kind::Changed;
    NodeIndex node = 0;
    // NewDir, Skipped and File add a node to the tree (the window relays out after them).
    bool adds_node = false;
};

class TreeBuilder {
  public:
    TreeBuilder(Tree& tree, CollectRule rule) : tree_(tree), rule_(rule) {}

    // The event's strings are only read; the caller may still move them out afterwards.
    AppliedEvent apply(const ScanEvent::Data& event);

  private:
    AppliedEvent new_dir(NodeIndex id, NodeIndex parent, std::string_view name,
                         NodeState::Kind state);
    AppliedEvent dir_listed(NodeIndex id, std::uint64_t entry_count);
    AppliedEvent file(const ScanEvent::File& file);
    AppliedEvent error(const ScanEvent::Error& error);
    // Links the stored node to its parent; false when the parent lies outside the arena.
    bool link(NodeIndex id, NodeIndex parent);
    void child_arrived(NodeIndex parent);
    void complete_if_all_in(NodeIndex folder);

    Tree& tree_;
    CollectRule rule_;
};

}  // namespace moss
