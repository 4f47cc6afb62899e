/*
 * Drives TabState's pointer bookkeeping directly, with no frames. register_click and
 * take_due_click decide between single and double clicks on a 250 ms window, the toggle and zoom
 * calls change expansion and navigation state, set_hover, hover_fade and prune_hover_states
 * record, ease and expire hover changes, and animated_rect reads stored rectangle animations. Each
 * test builds a fresh tab from small_tab() and passes explicit instants from at(), so every timing
 * case is reproducible without a real clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui/state.h"
#include "gui/tab_support.h"

namespace moss {
namespace {

using namespace moss::test;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Turns a millisecond offset into an instant relative to the shared T0; negative offsets give
// instants before it, as in at(-200) for a toggle at 0 ms.
Instant at(std::int64_t ms) {
    return T0 + milliseconds(ms);
}

// Each case replays its clicks on one fresh tab, checks the double-click verdict of every click,
// then checks what is still pending: a single click waits as a node and folder pair, while a
// recognised double leaves nothing pending.
TEST(Clicks, DoubleClickTable) {
    struct Click {
        NodeIndex node;
        Instant when;
        bool double_click;
    };
    const struct {
        const char* name;
        std::vector<Click> clicks;
        // The click still waiting to be acted on after the last one; empty when the last click
        // completed a double.
        std::optional<CellRef> pending_after;
    } cases[] = {
        {"same node 249 ms apart", {{A, at(0), false}, {A, at(249), true}}, std::nullopt},
        {"just under 250 ms",
         {{A, at(0), false}, {A, at(250) - nanoseconds(1), true}},
         std::nullopt},
        {"same node 250 ms apart", {{A, at(0), false}, {A, at(250), false}}, CellRef{A, R}},
        {"different nodes", {{A, at(0), false}, {H, at(100), false}}, CellRef{H, R}},
        {"clock going backwards counts as 0 ms",
         {{A, at(1000), false}, {A, at(900), true}},
         std::nullopt},
        {"a click right after a double click starts anew",
         {{A, at(0), false}, {A, at(100), true}, {A, at(150), false}},
         CellRef{A, R}},
    };
    // The 250 ms window is exclusive: 249 ms and 250 ms minus one nanosecond pair up, exactly 250
    // ms does not, and the second click then becomes the pending one.
    for (const auto& c : cases) {
        TabState tab = small_tab();
        for (const Click& click : c.clicks) {
            EXPECT_EQ(tab.register_click(click.node, R, click.when), click.double_click) << c.name;
        }
        EXPECT_EQ(tab.clicks.pending, c.pending_after) << c.name;
    }
}

// Only the node id decides whether two clicks pair; the second argument is stored as last_group,
// yet a different value on the second click still yields a double.
TEST(Clicks, FolderIdTakesNoPartInTheTest) {
    TabState tab = small_tab();
    EXPECT_FALSE(tab.register_click(OTHER_ITEM_ID, A, at(0)));
    EXPECT_EQ(tab.clicks.last_group, A);
    EXPECT_TRUE(tab.register_click(OTHER_ITEM_ID, B, at(10)));
}

// Timeline: a click at 0 is not due at 249 ms and is returned at 250 ms, after which pending,
// clicked_at, last_node and last_group are all cleared, so a later call returns nothing.
TEST(Clicks, DueClickAfter250ms) {
    TabState tab = small_tab();
    tab.register_click(B, A, at(0));
    EXPECT_FALSE(tab.take_due_click(at(249)));
    EXPECT_TRUE(tab.clicks.pending);
    EXPECT_EQ(tab.take_due_click(at(250)), (CellRef{B, A}));
    EXPECT_FALSE(tab.clicks.pending);
    EXPECT_FALSE(tab.clicks.clicked_at);
    EXPECT_FALSE(tab.clicks.last_node);
    EXPECT_FALSE(tab.clicks.last_group);
    EXPECT_FALSE(tab.take_due_click(at(600)));

    // Two singles 250 ms apart are each acted on.
    tab.register_click(B, A, at(1000));
    // Exactly 250 ms apart is no double, so the second click replaces the pending one and comes
    // due 250 ms after itself, at 1500.
    EXPECT_FALSE(tab.register_click(B, A, at(1250)));
    EXPECT_EQ(tab.take_due_click(at(1500)), (CellRef{B, A}));

    // An Other block is acted on while its folder is live.
    tab.register_click(OTHER_ITEM_ID, A, at(2000));
    EXPECT_EQ(tab.take_due_click(at(2300)), (CellRef{OTHER_ITEM_ID, A}));
}

// Liveness is checked when the click comes due: removing A drops the pending click on B, and the
// later click grouped under B is dropped because B went away with A.
TEST(Clicks, DueClickOnANodeThatWentAwayIsDropped) {
    TabState tab = small_tab();
    tab.register_click(B, A, at(0));
    tab.remove_node(A);
    EXPECT_FALSE(tab.take_due_click(at(300)));
    EXPECT_FALSE(tab.clicks.pending);

    tab.register_click(OTHER_ITEM_ID, B, at(1000));
    EXPECT_FALSE(tab.take_due_click(at(1300)));
    EXPECT_FALSE(tab.clicks.pending);
}

// A toggle flips membership and only schedules a relayout; dirty, the treemap structure and the
// layout cache keep their values across both rounds.
TEST(Expansion, TogglesFlipAndAskForALayoutOnly) {
    TabState tab = small_tab();
    tab.treemap_structure = TreemapStructure{};
    tab.layout_cache.borrow()->emplace(A, CachedLayout{});
    for (int round = 0; round < 2; ++round) {
        tab.laid_out_rect = Rect{0, 0, 5, 5};
        tab.relayout_due = false;
        tab.toggle_dir_expanded(A, at(1000 * round));
        EXPECT_EQ(tab.expanded_dirs.count(A), round == 0 ? 1u : 0u);
        EXPECT_FALSE(tab.laid_out_rect);
        EXPECT_TRUE(tab.relayout_due);
        // The clock is set 200 ms before the toggle: round 0 gives at(-200), round 1 gives
        // at(800).
        EXPECT_EQ(tab.layout_clock, at(1000 * round - 200));
    }
    tab.toggle_other_expanded(B, at(0));
    tab.toggle_dir_expanded(12345, at(0));  // not looked up
    EXPECT_EQ(tab.expanded_others, (std::unordered_set<NodeIndex>{B}));
    EXPECT_EQ(tab.expanded_dirs, (std::unordered_set<NodeIndex>{12345}));
    EXPECT_FALSE(tab.dirty);
    EXPECT_TRUE(tab.treemap_structure);
    EXPECT_FALSE(tab.layout_cache.borrow()->empty());
}

// zoom_into_dir refuses F, an id past the tree's end and OTHER_ITEM_ID without touching zoom,
// current_node or back_stack; for A it records both rectangles, both nodes and the start time, and
// pushes the previous node.
TEST(Zoom, IntoALiveFolderOnly) {
    TabState tab = small_tab();
    const Rect cell{10, 10, 50, 40};
    const Rect view{0, 0, 800, 600};
    for (NodeIndex refused : {F, NodeIndex{99}, OTHER_ITEM_ID}) {
        tab.zoom_into_dir(refused, cell, view, at(0));
        EXPECT_FALSE(tab.zoom);
        EXPECT_EQ(tab.current_node, R);
        EXPECT_TRUE(tab.back_stack.empty());
    }
    tab.zoom_into_dir(A, cell, view, at(1000));
    ASSERT_TRUE(tab.zoom);
    EXPECT_EQ(tab.zoom->from_rect, cell);
    EXPECT_EQ(tab.zoom->to_rect, view);
    EXPECT_EQ(tab.zoom->previous_node, R);
    EXPECT_EQ(tab.zoom->new_node, A);
    EXPECT_EQ(tab.zoom->started, at(1000));
    EXPECT_EQ(tab.current_node, A);
    EXPECT_EQ(tab.back_stack, (std::vector<NodeIndex>{R}));
    EXPECT_TRUE(tab.dirty);
    // The zoom also puts layout_clock 200 ms before the call: at(1000) gives at(800).
    EXPECT_EQ(tab.layout_clock, at(800));

    // A removed folder is refused as well, so the current node stays A.
    tab.remove_node(B);
    tab.zoom.reset();
    tab.zoom_into_dir(B, cell, view, at(2000));
    EXPECT_FALSE(tab.zoom);
    EXPECT_EQ(tab.current_node, A);
}

// Entries are written only on a change of state: a first unhovered call adds nothing, a repeated
// hovered call keeps the first changed_at, and leaving at 80 ms records that instant.
TEST(Hover, SetHoverRecordsChangesOnly) {
    TabState tab = small_tab();
    tab.set_hover(A, false, at(0));
    EXPECT_TRUE(tab.hover_states.empty());
    tab.set_hover(A, true, at(0));
    tab.set_hover(A, true, at(50));
    EXPECT_EQ(tab.hover_states.at(A).changed_at, at(0));
    tab.set_hover(A, false, at(80));
    EXPECT_EQ(tab.hover_states.at(A).changed_at, at(80));
    EXPECT_FALSE(tab.hover_states.at(A).hovered);
}

// When the state asked about differs from the recorded one, the fade reads as the recorded state's
// settled end (1 for hovered, 0 for unhovered); a negative age reads as the very start of
// hovering.
TEST(Hover, FadeTable) {
    const struct {
        const char* name;
        bool recorded;       // an entry exists
        bool entry_hovered;  // its state
        bool asked;          // the state asked about
        std::int64_t age_ms;
        HoverFade fade;
    } cases[] = {
        {"never hovered", false, false, true, 0, {0.0f, 0.0f}},
        {"100 ms into hovering", true, true, true, 100, {0.488f, 0.875f}},
        {"100 ms after leaving", true, false, false, 100, {0.992f, 0.875f}},
        {"hovered long ago", true, true, true, 5000, {1.0f, 1.0f}},
        {"left long ago", true, false, false, 5000, {0.0f, 0.0f}},
        {"asked as unhovered while hovered", true, true, false, 100, {1.0f, 1.0f}},
        {"asked as hovered while unhovered", true, false, true, 100, {0.0f, 0.0f}},
        {"clock going backwards", true, true, true, -100, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        TabState tab = small_tab();
        if (c.recorded) {
            // Every recorded entry changed at at(1000), so age_ms is the time since that change.
            tab.hover_states[A] = HoverState{at(1000), c.entry_hovered};
        }
        const HoverFade fade = tab.hover_fade(A, c.asked, at(1000 + c.age_ms));
        EXPECT_NEAR(fade.slow, c.fade.slow, 1e-5f) << c.name;
        EXPECT_NEAR(fade.fast, c.fade.fast, 1e-5f) << c.name;
    }
}

// Unhovered entries go once they are a whole second old: at 999.999999 ms all three stay, at 1000
// ms A goes while B, changed 1 ms later, stays.
TEST(Hover, PruningAtAWholeSecond) {
    TabState tab = small_tab();
    tab.hover_states[A] = HoverState{at(0), false};
    tab.hover_states[OTHER_ITEM_ID] = HoverState{at(0), true};
    tab.hover_states[B] = HoverState{at(1), false};
    tab.prune_hover_states(at(999) + nanoseconds(999'999));
    EXPECT_EQ(tab.hover_states.size(), 3u);
    tab.prune_hover_states(at(1000));
    EXPECT_EQ(tab.hover_states.count(A), 0u);
    EXPECT_EQ(tab.hover_states.count(B), 1u);
    // A pruned entry reads as never hovered, both values 0.
    EXPECT_EQ(tab.hover_fade(A, false, at(1000)), (HoverFade{0.0f, 0.0f}));
    tab.prune_hover_states(at(60'000));
    EXPECT_EQ(tab.hover_states.size(), 1u);  // hovered entries stay however old
    EXPECT_EQ(tab.hover_states.count(OTHER_ITEM_ID), 1u);
}

// Without a stored animation the target comes back unchanged; with one, the stored from and to are
// used and the target matters only once the animation has ended.
TEST(Animation, AnimatedRect) {
    TabState tab = small_tab();
    const Rect target{100, 100, 200, 200};
    EXPECT_EQ(tab.animated_rect(A, target, at(0)), target);

    tab.rect_animations[A] = RectAnimation{Rect{0, 0, 10, 10}, Rect{20, 40, 30, 50}, at(0)};
    // Halfway in time is 1 - 0.5^3 = 0.875 of the way, towards the stored `to`.
    const Rect mid = tab.animated_rect(A, target, at(100));
    // Worked: min_x 0 + 0.875 × 20 = 17.5, min_y 0 + 0.875 × 40 = 35, and the max edges follow the
    // same way from 10 towards 30 and 50.
    EXPECT_FLOAT_EQ(mid.min_x, 17.5f);
    EXPECT_FLOAT_EQ(mid.min_y, 35.0f);
    EXPECT_FLOAT_EQ(mid.max_x, 27.5f);
    EXPECT_FLOAT_EQ(mid.max_y, 45.0f);
    EXPECT_EQ(tab.animated_rect(A, target, at(0)), (Rect{0, 0, 10, 10}));
    // At 200 ms the animation has run out and the given target, not the stored to, is returned.
    EXPECT_EQ(tab.animated_rect(A, target, at(200)), target);
    EXPECT_EQ(tab.rect_animations.size(), 1u);  // only read
}

}  // namespace
}  // namespace moss
