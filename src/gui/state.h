// The state of one tab: its scan and tree, where the user is in it, the view choices, and what
// the views keep between frames (hover, clicks, animations, layouts and their caches). Every
// operation that needs the time takes it, so nothing here reads a clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gui/borrow_cell.h"
#include "gui/clock.h"
#include "gui/id_map.h"
#include "gui/tab_records.h"
#include "gui/treemap/treemap_records.h"
#include "scanner/filesystem_info.h"
#include "scanner/scan_types.h"
#include "scanner/scanner.h"
#include "tree/list_items.h"
#include "tree/tree.h"

namespace moss {

// Which filter the header's filter editor is typing.
inline constexpr std::uint8_t kIncludeFilterInput = 0;
inline constexpr std::uint8_t kExcludeFilterInput = 1;

struct TabState {
    using Instant = moss::Instant;

    // A new, empty tab; `now` starts its layout and legend clocks.
    explicit TabState(Instant now);

    // Tells this tab's own widgets apart from another tab's; 0 until the app numbers the tab.
    std::uint64_t serial = 0;

    // ---- scan and result ----
    // The running or last scan of this tab; dropping it stops that scan.
    std::optional<ScanHandle> scan;
    // Takes the workers of this tab's scans stopped while they ran, so that no frame waits for
    // them; shared by the app's tabs. Without it a stop waits for them.
    std::shared_ptr<StoppedScans> stopped_scans;
    std::uint64_t scan_id = 0;
    bool scanning = false;
    // The tab scans with the HDD configuration; also the drive type saved with its result.
    bool hdd_mode = false;
    Tree tree;
    std::optional<std::filesystem::path> root_path;
    std::vector<SkippedEntry> skipped;
    std::optional<FilesystemInfo> fs_info;
    std::optional<WallTime> scan_time;
    std::optional<Instant> scan_started;
    std::optional<Instant> scan_finished;
    // Seconds; the stored duration of a reopened scan, shown instead of finished minus started.
    std::optional<double> loaded_duration;

    // ---- navigation and view settings ----
    NodeIndex current_node = 0;
    std::vector<NodeIndex> back_stack;  // most recent last
    ViewMode view_mode = ViewMode::Treemap;
    SizeMode size_mode = SizeMode::DiskSize;
    ListKind list_kind = ListKind::Folders;
    FileCategory file_category = FileCategory::All;
    std::optional<std::string> include_pattern;
    std::optional<std::string> exclude_pattern;
    std::uint8_t filter_input_kind = kIncludeFilterInput;
    std::optional<std::string> filter_input;  // absent while the filter editor is closed
    std::vector<ListItem> list_items;
    // The list view rebuilds `list_items` before drawing and then clears it.
    bool dirty = true;

    // ---- interaction ----
    std::optional<CellRef> treemap_hover;
    std::optional<NodeIndex> sunburst_hover;
    std::optional<MenuTarget> menu_target;
    std::optional<RenameState> rename;
    ClickTracker clicks;

    // ---- animation and layout ----
    // Last layout pass; while scanning, a due pass waits until 500 ms after it.
    Instant layout_clock;
    bool relayout_due = false;
    std::optional<Rect> laid_out_rect;  // absent: the layout is invalid
    std::optional<ZoomAnimation> zoom;
    std::unordered_set<NodeIndex> expanded_dirs;
    std::unordered_set<NodeIndex> expanded_others;
    std::unordered_map<NodeIndex, HoverState> hover_states;
    // Tens of thousands of cells may move at once: flat maps that keep their table.
    IdMap<RectAnimation> rect_animations;
    // No entry of `rect_animations` started before this; it is swept only once this one ends.
    Instant oldest_rect_animation{};
    IdMap<Rect> previous_rects;
    std::optional<Instant> relayout_started;
    std::vector<TreemapItem> treemap_items;
    std::optional<TreemapStructure> treemap_structure;
    std::vector<SunburstSegment> sunburst_segments;
    // Filled by the treemap also through a const tab; one borrow at a time.
    BorrowCell<OtherBlockCache> other_block_cache;
    BorrowCell<ChildItemsCache> child_items_cache;
    BorrowCell<LayoutCache> layout_cache;
    float min_cell_side = 4.0f;
    std::uint64_t sunburst_max_depth = 5;
    float sunburst_min_sweep = 0.01f;  // radians
    float sunburst_hole_ratio = 0.15f;
    Vec2 legend_offset;
    float legend_scroll = 0.0f;
    Instant legend_scrolled_at;

    // ---- scan and navigation ----

    // Starts a scan of the folder in this tab, replacing what it held: the old scan stops and
    // its events are never read. View choices, filters and `hdd_mode` stay; navigation and the
    // per-node interaction state go, since their ids named the old tree. The path is made
    // absolute and loses trailing separators.
    void start_scan(std::filesystem::path path, Instant now, WallTime wall_now);

    // Drops the tab's result before a new tree comes in: the scan stops, the tree, times and
    // durations go, navigation and the laid-out views reset, and every per-node state whose ids
    // named the old tree is cleared. View choices, filters and `hdd_mode` stay.
    void clear_result(Instant now);

    // Throws the current layout and the treemap caches away; the views lay out again.
    void invalidate_layout(Instant now);

    // Goes into a live folder, remembering the current one; ends a running zoom.
    void open_dir(NodeIndex node, Instant now);
    // The same without touching a running zoom (the breadcrumbs).
    void navigate_to(NodeIndex node, Instant now);
    // Returns to the newest live folder of the back stack; entries no longer live are dropped.
    // Ends a running zoom.
    void go_back(Instant now);

    // Takes a live node out of the tree after it left the disk: ancestors' totals drop by its
    // own (saturating), it becomes unreachable, and navigation leaves what is gone.
    void remove_node(NodeIndex node);

    // An empty pattern or "*" clears the include filter.
    void set_include_filter(std::string pattern);
    // An empty pattern clears the exclude filter; "*" hides every file.
    void set_exclude_filter(std::string pattern);

    // A node that is in the tree, named, and reached from the root through named nodes.
    bool is_live_node(NodeIndex node) const;

    // ---- clicks, hover and animations ----

    // True when this click completes a double click: the same node as the last single click,
    // less than 250 ms after it. Otherwise it becomes the pending single click.
    bool register_click(NodeIndex node, NodeIndex folder, Instant now);
    // The pending single click once 250 ms have passed, cleared from the tracker. A click whose
    // node (for an Other block: its folder) is no longer live is cleared and not returned.
    std::optional<CellRef> take_due_click(Instant now);

    // Flip an id in `expanded_dirs` / `expanded_others` and ask for a layout; ids not looked up.
    void toggle_dir_expanded(NodeIndex node, Instant now);
    void toggle_other_expanded(NodeIndex folder, Instant now);

    // Zooms from the folder's cell to the view and goes into it; only a live folder.
    void zoom_into_dir(NodeIndex node, Rect cell, Rect view, Instant now);

    // Records a change of a node's hover state (Other blocks share OTHER_ITEM_ID).
    void set_hover(NodeIndex node, bool hovered, Instant now);
    // Eased blend factors of a node's highlight.
    HoverFade hover_fade(NodeIndex node, bool hovered, Instant now) const;
    // Drops unhovered entries that changed 1000 ms or more ago.
    void prune_hover_states(Instant now);

    // Where a node's cell is drawn while its move animation runs; the target otherwise.
    Rect animated_rect(NodeIndex node, Rect target, Instant now) const;

  private:
    void refresh_after_navigation(Instant now);
    void toggle_expanded(std::unordered_set<NodeIndex>& set, NodeIndex id, Instant now);
    void clear_node_interaction();
};

// Applies up to 50,000 of the tab's waiting events to its tree; never waits. Only a scanning tab
// with a handle is drained. `now` stamps the end of the scan. True when the tab still scans and
// stopped at the cap, so more events are likely waiting.
bool drain_tab_events(TabState& tab, TabState::Instant now);

// The node's absolute path, from the tab's root path.
std::filesystem::path node_full_path(const TabState& tab, NodeIndex index);

}  // namespace moss
