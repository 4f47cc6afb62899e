/*
 * Holds the per-tab state: the scanned tree, navigation, layout scheduling, and the timing of
 * clicks, hovers and rectangle animations. start_scan clears everything before it starts a scan,
 * and drain_tab_events then feeds the scan's events into the tree each frame until the scan
 * finishes or disconnects. Navigation pushes onto a back stack and schedules a relayout by setting
 * relayout_due and backdating layout_clock. Removing a node repairs the ancestors' totals and then
 * purges every stored id that no longer leads to a live node. All timing comes from the caller's
 * `now`; the state keeps no clock of its own.
 */
#include "gui/state.h"

#include <algorithm>

#include "platform/system_path.h"
#include "tree/window_collect.h"

namespace moss {

namespace {

using std::chrono::milliseconds;

// A navigation's layout pass waits 200 ms less than the 500 ms a scanning view waits.
constexpr milliseconds kNavigationHeadStart{200};
// Two clicks on the same node closer together than this form a double click; a single click is
// released only once this gap has passed.
constexpr milliseconds kDoubleClickGap{250};
// An unhovered cell is kept this long, well after its 500 ms fade-out ends, before
// prune_hover_states drops it.
constexpr milliseconds kHoverForgetAfter{1000};

// Time from `from` to `now`, 0 when the clock went backwards.
Clock::duration elapsed(Instant from, Instant now) {
    // Without this guard, a `now` earlier than `from` would give a negative duration, and the
    // easing would run backwards.
    return now > from ? now - from : Clock::duration::zero();
}

// Milliseconds as the views' easing reads them: whole seconds plus the fraction, in f32.
float elapsed_ms(Instant from, Instant now) {
    const auto d = elapsed(from, now);
    // Splitting into seconds and the nanosecond remainder keeps sub-millisecond precision in the
    // float; for example, 1.25 s gives (1 + 0.25) * 1000 = 1250.
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - secs);
    return (static_cast<float>(secs.count()) + static_cast<float>(nanos.count()) / 1e9f) * 1000.0f;
}

// Starts fast and settles: t = 0.5 gives 1 - 0.125 = 0.875.
float ease_out_cubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

// Keeps totals from wrapping around when a removed subtree claims more than an ancestor holds.
std::uint64_t saturating_sub(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}

}  // namespace

TabState::TabState(Instant now) : layout_clock(now), legend_scrolled_at(now) {}

// Resets only state keyed by node ids on screen; the tree and the navigation stay as they are.
void TabState::clear_node_interaction() {
    treemap_hover.reset();
    sunburst_hover.reset();
    menu_target.reset();
    rename.reset();
    clicks.clear();
    zoom.reset();
    hover_states.clear();
    rect_animations.clear();
    previous_rects.clear();
    relayout_started.reset();
}

// Returns the tab to an empty, unscanned state; dirty and relayout_due are set so the next frame
// redraws from nothing.
void TabState::clear_result(Instant now) {
    scan.reset();
    scanning = false;
    tree.clear();
    tree.root = 0;
    root_path.reset();
    skipped.clear();
    fs_info.reset();
    scan_time.reset();
    scan_started.reset();
    scan_finished.reset();
    loaded_duration.reset();

    back_stack.clear();
    current_node = 0;
    expanded_dirs.clear();
    expanded_others.clear();
    treemap_items.clear();
    treemap_structure.reset();
    sunburst_segments.clear();
    laid_out_rect.reset();
    relayout_due = true;
    layout_clock = now;
    dirty = true;
    clear_node_interaction();
}

void TabState::start_scan(std::filesystem::path path, Instant now, WallTime wall_now) {
    // Clearing first discards the previous result and handle, so the new scan's events land in an
    // empty tree.
    clear_result(now);
    // The normalised path is used for both the scan and root_path, so the two agree.
    path = system_folder_path(path);
    fs_info = FilesystemInfo{};
    const ScanConfig config = hdd_mode ? ScanConfig::for_hdd() : ScanConfig::for_ssd();
    ScanHandle handle = moss::start_scan(path, config);
    handle.stopped_into = stopped_scans;
    // Kept on the tab because every drain passes it to drain_scan_events together with the events.
    scan_id = handle.scan_id;
    scan.emplace(std::move(handle));
    scanning = true;
    root_path = std::move(path);
    scan_started = now;
    scan_time = wall_now;
    scan_finished.reset();
}

// A full invalidation: besides scheduling a relayout, it empties the three layout caches, which
// refresh_after_navigation leaves alone.
void TabState::invalidate_layout(Instant now) {
    relayout_due = true;
    laid_out_rect.reset();
    layout_clock = now - kNavigationHeadStart;
    other_block_cache.borrow()->clear();
    child_items_cache.borrow()->clear();
    layout_cache.borrow()->clear();
    treemap_structure.reset();
}

void TabState::refresh_after_navigation(Instant now) {
    laid_out_rect.reset();
    relayout_due = true;
    layout_clock = now - kNavigationHeadStart;
    dirty = true;
    treemap_structure.reset();
}

// A node is live only when it has a name and its parent chain reaches tree.root through nodes the
// tree contains; a removed node has an empty name and no parent, so it and everything below it
// fail.
bool TabState::is_live_node(NodeIndex node) const {
    if (!tree.contains(node)) {
        return false;
    }
    NodeIndex at = node;
    // A well-formed chain is never longer than the tree; a longer one has a cycle.
    for (std::size_t steps = 0; steps <= tree.size(); ++steps) {
        const NodeRef ref = tree.node(at);
        if (ref.name().empty()) {
            return false;
        }
        if (at == tree.root) {
            return true;
        }
        const std::optional<NodeIndex> parent = ref.parent();
        if (!parent || !tree.contains(*parent)) {
            return false;
        }
        at = *parent;
    }
    // Reached only when the chain outgrew the tree's size, which means there is a cycle.
    return false;
}

void TabState::open_dir(NodeIndex node, Instant now) {
    // Same as navigate_to, except that it also cancels any zoom, because this navigation has no
    // animation of its own.
    if (!is_live_node(node) || !tree.node(node).is_dir()) {
        return;
    }
    navigate_to(node, now);
    zoom.reset();
}

void TabState::navigate_to(NodeIndex node, Instant now) {
    if (!is_live_node(node) || !tree.node(node).is_dir()) {
        return;
    }
    // The folder being left is pushed every time, so each navigation is one step for go_back.
    back_stack.push_back(current_node);
    current_node = node;
    refresh_after_navigation(now);
}

void TabState::go_back(Instant now) {
    // Pops past entries that died after they were pushed and lands on the newest live one; an
    // empty stack leaves the tab where it is.
    while (!back_stack.empty()) {
        const NodeIndex target = back_stack.back();
        back_stack.pop_back();
        if (is_live_node(target)) {
            current_node = target;
            refresh_after_navigation(now);
            // A zoom still growing the folder just left would go on over this one.
            zoom.reset();
            return;
        }
    }
}

namespace {

// Per-node interaction state must not keep ids that now lead nowhere.
void drop_dead_node_state(TabState& tab) {
    auto dead = [&tab](NodeIndex node) { return !tab.is_live_node(node); };
    // An Other block lives as long as the folder it belongs to.
    auto dead_cell = [&](const CellRef& cell) {
        // An Other cell is judged by its folder rather than by the shared OTHER_ITEM_ID.
        return dead(cell.node == OTHER_ITEM_ID ? cell.folder : cell.node);
    };
    std::erase_if(tab.expanded_dirs, dead);
    std::erase_if(tab.expanded_others, dead);
    // Entries keyed by OTHER_ITEM_ID are kept.
    std::erase_if(tab.hover_states, [&](const auto& entry) {
        return entry.first != OTHER_ITEM_ID && dead(entry.first);
    });
    if (tab.treemap_hover && dead_cell(*tab.treemap_hover)) {
        tab.treemap_hover.reset();
    }
    if (tab.sunburst_hover && dead(*tab.sunburst_hover)) {
        tab.sunburst_hover.reset();
    }
    const ClickTracker& clicks = tab.clicks;
    // Any dead reference clears the whole tracker, because its fields together describe one click.
    if ((clicks.last_node && *clicks.last_node != OTHER_ITEM_ID && dead(*clicks.last_node)) ||
        (clicks.pending && dead_cell(*clicks.pending))) {
        tab.clicks.clear();
    }
    if (tab.zoom && (dead(tab.zoom->previous_node) || dead(tab.zoom->new_node))) {
        tab.zoom.reset();
    }
    if (tab.rename && dead(tab.rename->node)) {
        tab.rename.reset();
    }
}

}  // namespace

// Detaches a live node from its parent, subtracts its totals from every ancestor, and then marks
// it dead by clearing its name and parent link.
void TabState::remove_node(NodeIndex node) {
    if (!is_live_node(node)) {
        return;
    }
    const NodeRef ref = tree.node(node);
    // Totals are read before anything changes; for example, removing a 10 MB file from a 30 MB
    // folder under a 100 MB root leaves 20 MB and 90 MB.
    const std::uint64_t size = ref.size();
    const std::uint64_t disk_size = ref.disk_size();
    const std::uint64_t file_count = ref.file_count();
    const std::uint64_t dir_count = ref.dir_count();
    const std::optional<NodeIndex> parent = ref.parent();

    if (parent && tree.contains(*parent) && tree.node(*parent).has_children()) {
        tree.remove_child(*parent, node);
    }
    std::optional<NodeIndex> up = parent;
    // The step bound stops a cyclic parent chain from looping forever.
    for (std::size_t steps = 0; up && tree.contains(*up) && steps <= tree.size(); ++steps) {
        const NodeRef ancestor = tree.node(*up);
        tree.set_size(*up, saturating_sub(ancestor.size(), size));
        tree.set_disk_size(*up, saturating_sub(ancestor.disk_size(), disk_size));
        tree.set_file_count(*up, saturating_sub(ancestor.file_count(), file_count));
        tree.set_dir_count(*up, saturating_sub(ancestor.dir_count(), dir_count));
        up = ancestor.parent();
    }
    tree.set_name(node, "");
    // Without its parent link, events of the old scan that still arrive for the node's subtree
    // stop at it instead of adding trashed sizes back to live folders, and a saved scan holds no
    // parent that does not list its child.
    tree.set_parent(node, std::nullopt);
    drop_dead_node_state(*this);
    relayout_due = true;
    dirty = true;
    laid_out_rect.reset();

    // Navigation and pending requests must not keep ids that now lead nowhere.
    std::erase_if(back_stack, [this](NodeIndex entry) { return !is_live_node(entry); });
    // When the view was inside what died, this climbs the parent links as far as they go and stops
    // at the first live node; if none is found, the root is used.
    if (!is_live_node(current_node)) {
        NodeIndex at = current_node;
        for (std::size_t steps = 0; steps <= tree.size() && tree.contains(at); ++steps) {
            const std::optional<NodeIndex> above = tree.node(at).parent();
            if (!above) {
                break;
            }
            at = *above;
            if (is_live_node(at)) {
                break;
            }
        }
        current_node = is_live_node(at) ? at : tree.root;
        // The treemap structure was built for the folder that is no longer shown.
        treemap_structure.reset();
    }
    if (menu_target && !is_live_node(menu_target->node)) {
        menu_target.reset();
    }
}

void TabState::set_include_filter(std::string pattern) {
    // An empty pattern or a lone "*" matches everything, so no include filter is stored.
    if (pattern.empty() || pattern == "*") {
        include_pattern.reset();
    } else {
        include_pattern = std::move(pattern);
    }
}

void TabState::set_exclude_filter(std::string pattern) {
    // Only an empty pattern clears the exclude filter; "*" is stored as given.
    if (pattern.empty()) {
        exclude_pattern.reset();
    } else {
        exclude_pattern = std::move(pattern);
    }
}

// Returns true for a double click: a second click on the same node within 250 ms clears the
// tracker, so a third click starts afresh. Otherwise the click becomes the pending one, which
// take_due_click releases once the gap passes.
bool TabState::register_click(NodeIndex node, NodeIndex folder, Instant now) {
    if (clicks.clicked_at && clicks.last_node) {
        if (elapsed(*clicks.clicked_at, now) < kDoubleClickGap && *clicks.last_node == node) {
            clicks.clear();
            return true;
        }
    }
    clicks.clicked_at = now;
    clicks.last_node = node;
    clicks.last_group = folder;
    clicks.pending = CellRef{node, folder};
    return false;
}

// Releases the pending click only after the gap, for example from 250 ms after a click at 0 ms. It
// drops the click if its node, or for an Other cell its folder, has died in the meantime.
std::optional<CellRef> TabState::take_due_click(Instant now) {
    if (!clicks.pending || !clicks.clicked_at ||
        elapsed(*clicks.clicked_at, now) < kDoubleClickGap) {
        return std::nullopt;
    }
    const CellRef click = *clicks.pending;
    clicks.clear();
    const NodeIndex owner = click.node == OTHER_ITEM_ID ? click.folder : click.node;
    if (!is_live_node(owner)) {
        return std::nullopt;
    }
    return click;
}

void TabState::toggle_dir_expanded(NodeIndex node, Instant now) {
    toggle_expanded(expanded_dirs, node, now);
}

void TabState::toggle_other_expanded(NodeIndex folder, Instant now) {
    toggle_expanded(expanded_others, folder, now);
}

void TabState::toggle_expanded(std::unordered_set<NodeIndex>& set, NodeIndex id, Instant now) {
    // erase returns 0 when the id was absent, which is the cue to insert it, so each call flips
    // membership.
    if (!set.erase(id)) {
        set.insert(id);
    }
    laid_out_rect.reset();
    relayout_due = true;
    layout_clock = now - kNavigationHeadStart;
}

// Records the clicked cell, the view rect, the old and new folder and the start time, then
// navigates as navigate_to does while keeping the zoom.
void TabState::zoom_into_dir(NodeIndex node, Rect cell, Rect view, Instant now) {
    if (!is_live_node(node) || !tree.node(node).is_dir()) {
        return;
    }
    zoom = ZoomAnimation{cell, view, current_node, node, now};
    back_stack.push_back(current_node);
    current_node = node;
    refresh_after_navigation(now);
}

// Only a change of hover restarts the timer; an unhovered node without an entry gets none, so
// hover_states holds only nodes that have been hovered.
void TabState::set_hover(NodeIndex node, bool hovered, Instant now) {
    const auto found = hover_states.find(node);
    if (found == hover_states.end()) {
        if (hovered) {
            hover_states.emplace(node, HoverState{now, true});
        }
        return;
    }
    if (found->second.hovered != hovered) {
        found->second = HoverState{now, hovered};
    }
}

HoverFade TabState::hover_fade(NodeIndex node, bool hovered, Instant now) const {
    if (hover_states.empty()) {
        return {};  // asked for every painted cell; most frames nothing fades
    }
    const auto found = hover_states.find(node);
    if (found == hover_states.end()) {
        return {};
    }
    // The caller's state differs from the stored one, so this returns the start of the fade about
    // to begin: 0 when fading in, 1 when fading out.
    if (found->second.hovered != hovered) {
        return hovered ? HoverFade{} : HoverFade{1.0f, 1.0f};
    }
    const float ms = elapsed_ms(found->second.changed_at, now);
    // Two tracks, a slow one over 500 ms and a fast one over 200 ms; at 100 ms, hovering gives
    // ease(0.2) = 0.488 and ease(0.5) = 0.875, and fading out mirrors this with 1 - t³.
    const float s = std::min(ms / 500.0f, 1.0f);
    const float f = std::min(ms / 200.0f, 1.0f);
    if (hovered) {
        return {ease_out_cubic(s), ease_out_cubic(f)};
    }
    return {1.0f - s * s * s, 1.0f - f * f * f};
}

// Forgets only unhovered entries whose wait has passed; hovered entries stay however old they are.
void TabState::prune_hover_states(Instant now) {
    std::erase_if(hover_states, [now](const auto& entry) {
        const HoverState& state = entry.second;
        return !state.hovered && std::chrono::duration_cast<milliseconds>(
                                     elapsed(state.changed_at, now)) >= kHoverForgetAfter;
    });
}

// Eases each edge from `from` to `to` over 200 ms. Past that, or when the node has no animation,
// the target is returned unchanged, so a finished animation needs no cleanup.
Rect TabState::animated_rect(NodeIndex node, Rect target, Instant now) const {
    if (rect_animations.empty()) {
        return target;
    }
    const auto found = rect_animations.find(node);
    if (found == rect_animations.end()) {
        return target;
    }
    const float t = std::min(elapsed_ms(found->second.started, now) / 200.0f, 1.0f);
    if (t >= 1.0f) {
        return target;
    }
    const float e = ease_out_cubic(t);
    const Rect& from = found->second.from;
    const Rect& to = found->second.to;
    return Rect{from.min_x + (to.min_x - from.min_x) * e, from.min_y + (to.min_y - from.min_y) * e,
                from.max_x + (to.max_x - from.max_x) * e, from.max_y + (to.max_y - from.max_y) * e};
}

// Moves queued scan events into the tab's tree; returns true only while the scan still runs and
// the drain reports hitting its cap.
bool drain_tab_events(TabState& tab, TabState::Instant now) {
    if (!tab.scanning || !tab.scan) {
        return false;
    }
    const DrainOutcome outcome =
        drain_scan_events(tab.scan->events, tab.scan_id, tab.tree, tab.skipped, tab.root_path);
    if (outcome.added_nodes) {
        tab.relayout_due = true;
    }
    // A normal finish rebuilds the layout and empties the caches, because the tree has changed
    // wholesale.
    if (outcome.finished) {
        tab.scanning = false;
        tab.scan_finished = now;
        tab.invalidate_layout(now);
        tab.dirty = true;
    }
    // A channel that closes without a finish still ends the scan and records its end time, but
    // leaves the layout alone.
    if (outcome.disconnected && tab.scanning) {
        tab.scanning = false;
        tab.scan_finished = now;
    }
    return tab.scanning && outcome.capped;
}

std::filesystem::path node_full_path(const TabState& tab, NodeIndex index) {
    return node_full_path(tab.tree, tab.root_path, index);
}

}  // namespace moss
