// The interactive treemap driven headless: one frame is a function of the App, the area, the
// pointer and `now`.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

#include "app_frames_support.h"
#include "gui/mod.h"
#include "gui/treemap/cell_geometry.h"
#include "gui/treemap/tab_treemap.h"
#include "gui/views.h"
#include "treemap_tree_support.h"

namespace moss {
namespace {

using std::chrono::milliseconds;
using test::numbered;
using test::TreeMaker;

// T0 lies an hour past the clock's epoch, so the times that click() takes 1 and 2 ms before a
// given moment never fall before it.
const Instant T0 = Instant() + std::chrono::hours(1);

// The default pointer sits at -FLT_MAX on both axes, far outside any cell, with both buttons up; a
// frame given `{}` therefore has nothing hovered or pressed.
struct Pointer {
    float x = -FLT_MAX;
    float y = -FLT_MAX;
    bool left = false;
    bool right = false;
};

// Each test starts with a 1000×700 display and an App built on the fake loader, holding one tab
// opened at T0. `tab()` is that active tab, whose tree the test then replaces through use_tree.
class TreemapFrames : public testing::AppFrames {
  protected:
    void SetUp() override {
        AppFrames::SetUp();
        ImGui::GetIO().DisplaySize = ImVec2(1000, 700);
        app_ = std::make_unique<App>(fake_loader());
        app_->tabs.emplace_back(T0);
    }
    void TearDown() override {
        // The App is destroyed before the base class tears down what its SetUp made.
        app_.reset();
        AppFrames::TearDown();
    }

    TabState& tab() { return app_->active(); }

    // The maker is taken by value and its tree moved into the active tab. The FileSize mode is set
    // so that layouts are taken from the sizes the maker was given.
    void use_tree(TreeMaker maker) {
        tab().tree = std::move(maker.tree);
        tab().size_mode = SizeMode::FileSize;
    }

    // One frame with the pointer in the given state; `render` builds the draw data.
    Frame frame(Instant now, Pointer pointer = {}, Rect area = Rect{0, 0, 1000, 700},
                bool render = false) {
        // The button states are written into the toolkit's input before NewFrame, so this frame
        // sees them. A press needs one frame up and the next frame down.
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(pointer.x, pointer.y);
        io.MouseDown[0] = pointer.left;
        io.MouseDown[1] = pointer.right;
        Frame f;
        f.now = now;
        f.fonts = &fonts_;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        // With zero padding and the host window at (0, 0) filling the display, the `area` passed
        // to treemap_view is in the same coordinates as the pointer.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("host", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ImGui::PopStyleVar();
        treemap_view(*app_, area, f);
        ImGui::End();
        // Only Render produces the draw data that the soundness and colour checks read. EndFrame
        // closes the frame without building it.
        if (render) {
            ImGui::Render();
        } else {
            ImGui::EndFrame();
        }
        return f;
    }

    // Press and release at a point (three frames), the release at `now`.
    void click(float x, float y, Instant now, bool right = false) {
        // First the pointer arrives with both buttons up. Then one button is held: left unless
        // `right`, since `!right` and `right` are never both true. The release lands exactly at
        // `now`.
        frame(now - milliseconds(2), Pointer{x, y});
        frame(now - milliseconds(1), Pointer{x, y, !right, right});
        frame(now, Pointer{x, y});
    }

    // The search runs over the items of the latest layout. A missing id records a non-fatal
    // failure and returns an empty Rect, so the test goes on and reports any later mismatches too.
    Rect cell_of(NodeIndex id) {
        for (const TreemapItem& item : tab().treemap_items) {
            if (item.id == id) {
                return item.rect;
            }
        }
        ADD_FAILURE() << "no cell for " << id;
        return {};
    }

    static float cx(Rect r) { return (r.min_x + r.max_x) / 2; }
    static float cy(Rect r) { return (r.min_y + r.max_y) / 2; }

    std::unique_ptr<App> app_;
};

// Root with folders A (two sub-folders), B, a file F and many small files (an Other block).
struct Fixture {
    TreeMaker t;
    NodeIndex a, a1, a2, b, f;
    Fixture() {
        a = t.folder(0, "A", 500'000'000);
        a1 = t.folder(a, "A1", 250'000'000);
        a2 = t.folder(a, "A2", 250'000'000);
        b = t.folder(0, "B", 300'000'000);
        f = t.file(0, "F.pdf", 200'000'000);
        for (int i = 0; i < 30; ++i) {
            t.file(0, numbered("s", i), 100'000);
        }
    }
};

TEST_F(TreemapFrames, TooSmallOrBrokenAreasDrawNothing) {
    Fixture fx;
    use_tree(std::move(fx.t));
    // Widths or heights of 9 px, a negative width and NaN corners each leave the tab with no
    // layout and no items.
    for (const Rect area : {Rect{0, 0, 9, 400}, Rect{0, 0, 400, 9}, Rect{0, 0, -50, 400},
                            Rect{0, 0, NAN, 400}, Rect{NAN, 0, 400, 400}}) {
        frame(T0, {}, area);
        EXPECT_FALSE(tab().laid_out_rect);
        EXPECT_TRUE(tab().treemap_items.empty());
    }
    // After those frames the full area still lays out at once, at its exact size.
    frame(T0);
    EXPECT_EQ(tab().laid_out_rect, (Rect{0, 0, 1000, 700}));
}

TEST_F(TreemapFrames, GlidesEndEachAtItsOwnTimeAndTheRepaintsWithThem) {
    Fixture fx;
    const NodeIndex a = fx.a;
    use_tree(std::move(fx.t));
    frame(T0);
    // A narrower view moves every cell; a taller one later moves them again.
    frame(T0 + milliseconds(10), {}, Rect{0, 0, 900, 700});
    // Narrowing the view from 1000 to 900 px starts a glide for every cell whose rectangle
    // changed, each stamped with the frame's time.
    const std::size_t moved = tab().rect_animations.size();
    ASSERT_GT(moved, 0u);
    EXPECT_EQ(tab().rect_animations.at(a).started, T0 + milliseconds(10));
    // At 150 ms the glides begun at 10 ms are still running, so the frame asks to be repainted.
    EXPECT_TRUE(frame(T0 + milliseconds(150), {}, Rect{0, 0, 900, 700}).repaint.now);
    frame(T0 + milliseconds(160), {}, Rect{0, 0, 900, 500});
    // Shortening the view at 160 ms restarts A's glide from that frame's time, replacing the older
    // one.
    EXPECT_EQ(tab().rect_animations.at(a).started, T0 + milliseconds(160));
    // The first glides are over at 210 ms; the second ones run until 360 ms.
    EXPECT_TRUE(frame(T0 + milliseconds(215), {}, Rect{0, 0, 900, 500}).repaint.now);
    EXPECT_FALSE(tab().rect_animations.empty());
    // At 215 ms every glide left in the map is one started at 160 ms. The entries started at 10 ms
    // have ended and been dropped on their own.
    for (const auto& [id, glide] : tab().rect_animations) {
        EXPECT_EQ(glide.started, T0 + milliseconds(160));
    }
    // At 365 ms, past 160 + 200, no glide remains, and with nothing moving the frame asks for no
    // repaint.
    const Frame last = frame(T0 + milliseconds(365), {}, Rect{0, 0, 900, 500});
    EXPECT_TRUE(tab().rect_animations.empty());
    EXPECT_FALSE(last.repaint.now);
}

TEST_F(TreemapFrames, HoverFollowsThePointerAndFolderWithoutChildrenHasNone) {
    Fixture fx;
    const NodeIndex a = fx.a;
    use_tree(std::move(fx.t));
    frame(T0);
    const Rect ra = cell_of(a);
    frame(T0 + milliseconds(10), Pointer{cx(ra), cy(ra)});
    ASSERT_TRUE(tab().treemap_hover);
    EXPECT_EQ(tab().treemap_hover->node, a);
    EXPECT_TRUE(tab().hover_states.at(a).hovered);
    // A frame with the default pointer clears the hover and A's hovered flag. The entry in
    // hover_states stays, so `at(a)` still finds it.
    frame(T0 + milliseconds(20));  // pointer gone
    EXPECT_FALSE(tab().treemap_hover);
    EXPECT_FALSE(tab().hover_states.at(a).hovered);

    // B was made with no children, so showing it yields no items. The pointer at the view's centre
    // then finds nothing to hover.
    tab().current_node = fx.b;
    tab().invalidate_layout(T0);
    frame(T0 + milliseconds(30), Pointer{500, 350});
    EXPECT_TRUE(tab().treemap_items.empty());
    EXPECT_FALSE(tab().treemap_hover);
}

TEST_F(TreemapFrames, ClickTable) {
    Fixture fx;
    use_tree(std::move(fx.t));
    frame(T0);
    const Rect ra = cell_of(fx.a);
    const Rect rb = cell_of(fx.b);
    const Rect rf = cell_of(fx.f);
    // The clicks start a full second after the first layout, well clear of any glide or of the
    // first frame's timing.
    Instant now = T0 + milliseconds(1000);

    // A file, single or double: nothing changes.
    click(cx(rf), cy(rf), now);
    // A second click 100 ms after the first makes a double click on the file, and it changes
    // nothing either.
    click(cx(rf), cy(rf), now + milliseconds(100));
    // At 400 ms any pending single click on the file has run out.
    frame(now + milliseconds(400));
    EXPECT_TRUE(tab().expanded_dirs.empty());
    EXPECT_EQ(tab().current_node, 0u);
    EXPECT_FALSE(tab().zoom);

    // A then B within 250 ms: only B is toggled, 250 ms after its click.
    now += milliseconds(1000);
    click(cx(ra), cy(ra), now);
    // The click on B replaces the pending click on A. Only B acts, 250 ms after its own release:
    // at 100 + 250 = 350 ms, not at 250 ms.
    click(cx(rb), cy(rb), now + milliseconds(100));
    frame(now + milliseconds(300));
    EXPECT_TRUE(tab().expanded_dirs.empty());
    // At 340 ms the click on B still waits, and the frame asks for a repaint so the wait can end
    // without input.
    const Frame waiting = frame(now + milliseconds(340));
    EXPECT_TRUE(waiting.repaint.now);  // the click is still pending
    frame(now + milliseconds(350));
    EXPECT_EQ(tab().expanded_dirs, (std::unordered_set<NodeIndex>{fx.b}));
    EXPECT_FALSE(tab().clicks.pending);

    // A double click on a folder zooms into it; clicks during the zoom are ignored and nothing
    // is hovered.
    now += milliseconds(1000);
    frame(now);
    // Expanding B may have moved A's cell, so A's rectangle is read again from a fresh frame
    // before the double click.
    const Rect ra_now = cell_of(fx.a);
    click(cx(ra_now), cy(ra_now), now);
    click(cx(ra_now), cy(ra_now), now + milliseconds(100));
    // The double click acts at its second release. The current folder becomes A, a zoom starts,
    // and the root is pushed for going back.
    EXPECT_EQ(tab().current_node, fx.a);
    ASSERT_TRUE(tab().zoom);
    EXPECT_EQ(tab().back_stack, std::vector<NodeIndex>{0});
    // These clicks land 100 and 150 ms into the zoom and are dropped. They leave no pending click
    // and no hover.
    click(cx(ra_now), cy(ra_now), now + milliseconds(200));
    click(cx(ra_now), cy(ra_now), now + milliseconds(250));
    EXPECT_EQ(tab().current_node, fx.a);
    EXPECT_FALSE(tab().treemap_hover);
    EXPECT_FALSE(tab().clicks.pending);
    // By 700 ms the zoom is over and A is laid out over the whole view.
    frame(now + milliseconds(700));
    EXPECT_FALSE(tab().zoom);
    EXPECT_EQ(tab().laid_out_rect, (Rect{0, 0, 1000, 700}));
}

TEST_F(TreemapFrames, GoingBackDuringAZoomShowsTheParentWholeAtOnce) {
    Fixture fx;
    use_tree(std::move(fx.t));
    frame(T0);
    const Rect ra = cell_of(fx.a);
    const Instant now = T0 + milliseconds(1000);
    click(cx(ra), cy(ra), now);
    click(cx(ra), cy(ra), now + milliseconds(100));
    ASSERT_TRUE(tab().zoom);
    // This frame at 200 ms catches the zoom halfway.
    frame(now + milliseconds(200));
    // Backspace, or a click on the sunburst's centre, in the middle of the zoom.
    tab().go_back(now + milliseconds(250));
    // The frame after going back shows the root at once, with no zoom left. A's cell is exactly
    // where it was before the zoom began, and the pointer over it hovers A.
    frame(now + milliseconds(260), Pointer{cx(ra), cy(ra)});
    EXPECT_FALSE(tab().zoom);
    EXPECT_EQ(tab().current_node, 0u);
    EXPECT_EQ(tab().laid_out_rect, (Rect{0, 0, 1000, 700}));
    EXPECT_EQ(cell_of(fx.a), ra);
    // Hover is back with the pointer, and clicks count again.
    ASSERT_TRUE(tab().treemap_hover);
    EXPECT_EQ(tab().treemap_hover->node, fx.a);
}

TEST_F(TreemapFrames, DoubleClickOnTheOtherBlockReopensItsFolderExpanded) {
    Fixture fx;
    use_tree(std::move(fx.t));
    frame(T0);
    // The thirty files of 100,000 bytes are small beside A, B and F, and the fixture relies on
    // them folding into one Other block.
    const Rect ro = cell_of(OTHER_ITEM_ID);
    const Instant now = T0 + milliseconds(1000);
    click(cx(ro), cy(ro), now);
    // A double click on the Other block keeps the root as the current folder. It still pushes the
    // root on the back stack and marks the root's Other block as expanded, without any zoom.
    click(cx(ro), cy(ro), now + milliseconds(100));
    EXPECT_EQ(tab().current_node, 0u);
    EXPECT_EQ(tab().back_stack, std::vector<NodeIndex>{0});
    EXPECT_TRUE(tab().expanded_others.contains(0));
    EXPECT_FALSE(tab().zoom);
}

TEST_F(TreemapFrames, SecondaryClickSetsTheMenuTargetOnNodesOnly) {
    Fixture fx;
    use_tree(std::move(fx.t));
    frame(T0);
    const Rect rf = cell_of(fx.f);
    click(cx(rf), cy(rf), T0 + milliseconds(1000), true);
    ASSERT_TRUE(tab().menu_target);
    EXPECT_EQ(tab().menu_target->node, fx.f);
    // The target is cleared so the second check cannot be passed by the first click's target.
    tab().menu_target.reset();
    const Rect ro = cell_of(OTHER_ITEM_ID);
    click(cx(ro), cy(ro), T0 + milliseconds(2000), true);
    EXPECT_FALSE(tab().menu_target);
}

// While a zoom runs the cells under the pointer still move: a click of either button there
// is ignored, where the same click after the zoom acts on the cell under the pointer.
TEST_F(TreemapFrames, ClicksOfEitherButtonDuringAZoomAreIgnored) {
    // `ms_into_zoom` is the time of the test click's release after the double click that starts
    // the zoom. `acts` tells whether that click should register.
    struct Case {
        int ms_into_zoom;
        bool right;
        bool acts;
    };
    // Clicks at 80 ms with either button, and a right click at 480 ms, fall inside the zoom. Both
    // clicks at 600 ms come after it.
    for (const Case c : {Case{80, false, false}, Case{80, true, false}, Case{480, true, false},
                         Case{600, false, true}, Case{600, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.ms_into_zoom << " ms, right " << c.right);
        // Each case starts from a fresh tab, so no zoom, back stack or menu target is left over
        // from the case before.
        app_->tabs.clear();
        app_->tabs.emplace_back(T0);
        Fixture fx;
        const NodeIndex a = fx.a;
        use_tree(std::move(fx.t));
        frame(T0);
        // The middle of the zoomed folder's cell lies on one of its children all zoom long.
        const Rect ra = cell_of(a);
        // The double click's first release is at 1000 ms and its second at 1100 ms. `start` is the
        // moment the zoom begins.
        const Instant start = T0 + milliseconds(1100);
        click(cx(ra), cy(ra), start - milliseconds(100));
        click(cx(ra), cy(ra), start);
        ASSERT_TRUE(tab().zoom);
        ASSERT_EQ(tab().current_node, a);
        // For the late cases, a frame 500 ms into the zoom confirms it has ended before the test
        // click.
        if (c.ms_into_zoom > 500) {
            frame(start + milliseconds(500), Pointer{cx(ra), cy(ra)});
            ASSERT_FALSE(tab().zoom);
        }
        click(cx(ra), cy(ra), start + milliseconds(c.ms_into_zoom), c.right);
        // A left click that registers shows up as a pending single click. A right click that
        // registers sets the menu target.
        const bool acted =
            c.right ? tab().menu_target.has_value() : tab().clicks.pending.has_value();
        EXPECT_EQ(acted, c.acts);
        if (acted && c.right) {
            const NodeIndex target = tab().menu_target->node;
            // After the zoom, A fills the view and the old centre of its cell lies on one of its
            // two children.
            EXPECT_TRUE(target == fx.a1 || target == fx.a2);
        }
        EXPECT_EQ(tab().current_node, a);
    }
}

// Without vertex offsets, a list of more than 65536 vertices cannot be reached by 16-bit indices,
// so such a list fails. Every vertex must be finite. Every index plus its command's VtxOffset must
// fall inside the buffer: with VtxOffset 65536 and index 10, vertex 65546 must exist.
bool draw_data_is_sound(const ImDrawData* data, bool offsets_allowed) {
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        if (!offsets_allowed && list->VtxBuffer.Size > 65536) {
            return false;
        }
        for (const ImDrawVert& v : list->VtxBuffer) {
            if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y)) {
                return false;
            }
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                const unsigned index = list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
                if (index + cmd.VtxOffset >= static_cast<unsigned>(list->VtxBuffer.Size)) {
                    return false;
                }
            }
        }
    }
    return true;
}

TEST_F(TreemapFrames, HundredThousandCellsNeverWrapAnIndex) {
    TreeMaker t;
    for (int i = 0; i < 100'000; ++i) {
        // Folders of 1000 bytes are used here. A minimum cell side of 1 px lets nearly all 100,000
        // of them get a cell in 1920×1080.
        t.folder(0, numbered("d", i), 1000);
    }
    use_tree(std::move(t));
    tab().min_cell_side = 1.0f;
    ImGui::GetIO().DisplaySize = ImVec2(1920, 1080);
    // The same frame is drawn twice: once with the backend flag for vertex offsets cleared, once
    // with it set. Each way the draw data must stay addressable.
    for (bool offsets : {false, true}) {
        ImGuiIO& io = ImGui::GetIO();
        if (offsets) {
            io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        } else {
            io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
        }
        frame(T0, {}, Rect{0, 0, 1920, 1080}, true);
        ASSERT_GT(tab().treemap_items.size(), 90'000u);
        const ImDrawData* data = ImGui::GetDrawData();
        std::size_t vertices = 0;
        for (int l = 0; l < data->CmdListsCount; ++l) {
            vertices += static_cast<std::size_t>(data->CmdLists[l]->VtxBuffer.Size);
        }
        // More than 4 × 65536 vertices proves the frame goes well past what one 16-bit index range
        // covers.
        EXPECT_GT(vertices, 65536u * 4);
        EXPECT_TRUE(draw_data_is_sound(data, offsets)) << offsets;
    }
}

TEST_F(TreemapFrames, DegenerateTreesDrawNoNaN) {
    TreeMaker t;
    // "zeros" holds five files of size 0.
    const NodeIndex zeros = t.folder(0, "zeros");
    for (int i = 0; i < 5; ++i) {
        t.file(zeros, numbered("z", i), 0);
    }
    // "huge" has the largest 64-bit size. Its children's sizes together exceed what 64 bits hold.
    const NodeIndex huge = t.folder(0, "huge", ~std::uint64_t{0});
    t.file(huge, "sparse", ~std::uint64_t{0});
    t.file(huge, "tiny", 1);
    t.folder(0, "empty", 0);
    use_tree(std::move(t));
    tab().expanded_dirs = {zeros, huge};
    tab().expanded_others = {huge};
    // The four areas are the full view, 10×10, a strip 12 px tall, and a 30×400 area away from the
    // origin.
    const Rect areas[] = {
        {0, 0, 1000, 700}, {0, 0, 10, 10}, {0, 0, 1000, 12}, {500, 300, 530, 700}};
    int n = 0;
    for (const NodeIndex folder : {NodeIndex{0}, zeros, huge}) {
        for (const Rect& area : areas) {
            tab().current_node = folder;
            tab().invalidate_layout(T0);
            // The frame time grows by 1 ms per case, so each frame is distinct. The pointer sits 5
            // px inside each area's corner, so hover runs too.
            frame(T0 + milliseconds(n), Pointer{area.min_x + 5, area.min_y + 5}, area, true);
            EXPECT_TRUE(draw_data_is_sound(ImGui::GetDrawData(), false)) << folder;
            ++n;
        }
    }
    // A node emptied by a removal while it is hovered, clicked and animated.
    tab().current_node = 0;
    tab().invalidate_layout(T0);
    frame(T0 + milliseconds(100));
    const Rect rh = cell_of(huge);
    // The click leaves a pending single click on "huge" while its cell may still be animating.
    click(cx(rh), cy(rh), T0 + milliseconds(200));
    tab().remove_node(huge);
    // The removed node is drawn over, hovered at its old centre and past its click's wait. The
    // draw data must stay sound and the node must be out of the expanded set.
    frame(T0 + milliseconds(600), Pointer{cx(rh), cy(rh)}, Rect{0, 0, 1000, 700}, true);
    EXPECT_TRUE(draw_data_is_sound(ImGui::GetDrawData(), false));
    EXPECT_TRUE(tab().expanded_dirs.count(huge) == 0);
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

// Vertices drawn inside a rectangle in the Other block's brown (red above green above blue,
// red below 140).
int brown_vertices_in(Rect r) {
    // Only colour ranges are tested here: red above green, green at or above blue, and red between
    // 31 and 139.
    int count = 0;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            const int red = static_cast<int>((v.col >> IM_COL32_R_SHIFT) & 0xFF);
            const int green = static_cast<int>((v.col >> IM_COL32_G_SHIFT) & 0xFF);
            const int blue = static_cast<int>((v.col >> IM_COL32_B_SHIFT) & 0xFF);
            if (v.pos.x >= r.min_x && v.pos.x <= r.max_x && v.pos.y >= r.min_y &&
                v.pos.y <= r.max_y && red > green && green >= blue && red < 140 && red > 30) {
                ++count;
            }
        }
    }
    return count;
}

// An expanded folder whose cell and inner rectangle fall in different area buckets, with files
// between the two fold limits: its Other block is painted and hovered with the inner area.
TEST_F(TreemapFrames, OtherBlockOfAnExpandedFolderIsPaintedAndHovered) {
    TreeMaker t;
    const NodeIndex d = t.folder_between_fold_limits();
    use_tree(std::move(t));
    // Expanding D makes its children lay out inside D's inner rectangle. Their fold limit then
    // comes from that smaller area, not from D's cell.
    tab().expanded_dirs.insert(d);
    const Rect view{0, 0, 400, 300};
    frame(T0, {}, view, true);
    const Rect inner = inner_rect(cell_of(d));
    Rect other;
    // The Other block's rectangle is found by laying out D again in its inner rectangle, as the
    // view does.
    for (const TreemapItem& item : treemap_layout(tab(), d, inner)) {
        if (item.id == OTHER_ITEM_ID) {
            other = item.rect;
        }
    }
    ASSERT_GT(other.width(), 0.0f) << "the inner layout holds an Other block";
    EXPECT_GT(brown_vertices_in(other), 0);
    // Hovering the block's centre must report it as D's Other block, and the block must still be
    // painted while hovered.
    frame(T0 + milliseconds(10), Pointer{cx(other), cy(other)}, view, true);
    ASSERT_TRUE(tab().treemap_hover);
    EXPECT_EQ(*tab().treemap_hover, (CellRef{OTHER_ITEM_ID, d}));
    EXPECT_GT(brown_vertices_in(other), 0);
}

}  // namespace
}  // namespace moss
