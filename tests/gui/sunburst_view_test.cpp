// The sunburst view in headless toolkit frames: what it draws, how the pointer drives it, and
// that odd input neither crashes it nor produces vertices that are not numbers.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <limits>
#include <memory>

#include "app_frames_support.h"
#include "gui/mod.h"
#include "gui/sunburst/legend_model.h"
#include "gui/sunburst_trees.h"
#include "gui/views.h"

namespace moss {
namespace {

using test::TreeMaker;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct DrawStats {
    std::size_t vertices = 0;
    std::size_t lists = 0;
    bool all_finite = true;
    bool indices_in_range = true;
    std::size_t largest_list = 0;
};

DrawStats draw_stats() {
    DrawStats stats;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        ++stats.lists;
        stats.vertices += static_cast<std::size_t>(list->VtxBuffer.Size);
        stats.largest_list =
            std::max(stats.largest_list, static_cast<std::size_t>(list->VtxBuffer.Size));
        for (const ImDrawVert& v : list->VtxBuffer) {
            if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y)) {
                stats.all_finite = false;
            }
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
                if (list->IdxBuffer[static_cast<int>(i)] + cmd.VtxOffset >=
                    static_cast<unsigned>(list->VtxBuffer.Size)) {
                    stats.indices_in_range = false;
                }
            }
        }
    }
    return stats;
}

class SunburstFrames : public testing::AppFrames {
  protected:
    void SetUp() override {
        AppFrames::SetUp();
        app_ = std::make_unique<App>(fake_loader());
        app_->tabs.emplace_back(now_);
        app_->tabs[0].view_mode = ViewMode::Sunburst;
        app_->save_config = [this](const Config&) { ++saves_; };
    }
    void TearDown() override {
        app_.reset();
        AppFrames::TearDown();
    }

    TabState& tab() { return app_->active(); }

    // One frame with the view in `area` of a full-display host window; the clock moves 16 ms.
    Frame frame(Rect area = Rect{0, 0, 1000, 800}) {
        now_ += std::chrono::milliseconds(16);
        Frame f;
        f.now = now_;
        f.fonts = &fonts_;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("host", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoBackground);
        sunburst_view(*app_, area, f);
        ImGui::End();
        ImGui::Render();
        return f;
    }

    void move_to(float x, float y) { ImGui::GetIO().MousePos = ImVec2(x, y); }
    // Press and release without moving, over two frames.
    void click(float x, float y, int button = 0) {
        move_to(x, y);
        frame();
        ImGui::GetIO().MouseDown[button] = true;
        frame();
        ImGui::GetIO().MouseDown[button] = false;
        frame();
    }

    // Root "root" (1000) with folder "big" (600, holding "inner" 600) and file "small" (400).
    void small_tree() {
        TreeMaker t;
        const NodeIndex root = t.dir("root", std::nullopt, 1000);
        const NodeIndex big = t.dir("big", root, 600);
        t.file("inner", big, 600);
        t.file("small", root, 400);
        tab().tree = t.tree;
        tab().current_node = root;
    }

    Instant now_ = Instant() + std::chrono::hours(5);
    std::unique_ptr<App> app_;
    int saves_ = 0;
};

// Chart: area 1000 × 800, centre (500, 400), R = 380, H = 57, rings of 64.6 px.

TEST_F(SunburstFrames, BuildsTheCacheOnceAndKeepsItForSmallMoves) {
    small_tree();
    frame();
    ASSERT_EQ(tab().sunburst_segments.size(), 3u);
    EXPECT_EQ(tab().laid_out_rect, (Rect{0, 0, 1000, 800}));
    EXPECT_FALSE(tab().relayout_due);
    EXPECT_NEAR(tab().sunburst_segments[0].inner_radius, 57.0f, 1e-3);
    tab().sunburst_segments.pop_back();  // a marker: a rebuild would restore it
    frame(Rect{0.5f, 0, 1000.5f, 800});
    EXPECT_EQ(tab().sunburst_segments.size(), 2u);
    frame(Rect{0, 0, 1002, 800});
    EXPECT_EQ(tab().sunburst_segments.size(), 3u);
}

TEST_F(SunburstFrames, HoverClicksAndBack) {
    small_tree();
    frame();
    // Ring 1 at angle 0.5 rad lies in "big" (0 to 0.6 × 2π).
    const float r1 = 57.0f + 30.0f;
    move_to(500 + std::cos(0.5f) * r1, 400 + std::sin(0.5f) * r1);
    frame();
    EXPECT_EQ(tab().sunburst_hover, 1u);
    EXPECT_TRUE(tab().hover_states.contains(1));
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
    // The fade asks for frames for 500 ms after the hover began, not after.
    EXPECT_TRUE(frame().repaint.now);
    now_ += std::chrono::milliseconds(500);
    EXPECT_FALSE(frame().repaint.now);

    // A file segment does nothing; a right click there sets the menu target for the frame.
    click(500 + std::cos(4.0f) * r1, 400 + std::sin(4.0f) * r1);
    EXPECT_EQ(tab().current_node, 0u);
    click(500 + std::cos(0.5f) * r1, 400 + std::sin(0.5f) * r1);
    EXPECT_EQ(tab().current_node, 1u);
    EXPECT_EQ(tab().back_stack.size(), 1u);
    frame();
    ASSERT_EQ(tab().sunburst_segments.size(), 1u);  // rebuilt for "big"
    click(500, 400);                                // the hole goes back
    EXPECT_EQ(tab().current_node, 0u);
    click(500, 400);  // nothing to go back to
    EXPECT_EQ(tab().current_node, 0u);

    move_to(500 + std::cos(4.0f) * r1, 400 + std::sin(4.0f) * r1);
    frame();
    ImGui::GetIO().MouseDown[1] = true;
    frame();
    ImGui::GetIO().MouseDown[1] = false;
    frame();
    ASSERT_TRUE(tab().menu_target.has_value());
    EXPECT_EQ(tab().menu_target->node, 3u);
}

TEST_F(SunburstFrames, APressOnALegendHandleIsNoChartClick) {
    small_tree();
    frame();
    // A point of "big" on ring 1, and the legend moved so that its left edge lies 1.5 px to the
    // right: the point is on the outer half of the left resize handle, over the chart.
    const float r1 = 57.0f + 30.0f;
    const float x = 500 + std::cos(0.5f) * r1;
    const float y = 400 + std::sin(0.5f) * r1;
    tab().legend_offset = Vec2{x + 1.5f - 784.0f, y - 100.0f - 16.0f};
    move_to(x, y);
    frame();
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_ResizeEW);
    click(x, y);
    EXPECT_EQ(tab().current_node, 0u);
    EXPECT_TRUE(tab().back_stack.empty());
    EXPECT_EQ(app_->config.legend_size.width, 200.0f);

    // With the legend back in its corner the same click opens the folder.
    tab().legend_offset = Vec2{};
    click(x, y);
    EXPECT_EQ(tab().current_node, 1u);
}

TEST_F(SunburstFrames, ChartOverTheIndexLimitStaysAddressable) {
    // 600 equal folders, each a chain of five: 3,000 segments, far over 65,535 vertices.
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, 600);
    for (int i = 0; i < 600; ++i) {
        NodeIndex parent = root;
        for (int depth = 0; depth < 5; ++depth) {
            parent = t.dir("n", parent, 1);
        }
    }
    tab().tree = t.tree;
    for (const bool offsets : {false, true}) {
        if (offsets) {
            ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        }
        frame();
        ASSERT_EQ(tab().sunburst_segments.size(), 3000u);
        const DrawStats stats = draw_stats();
        EXPECT_GT(stats.vertices, 65536u) << offsets;
        EXPECT_TRUE(stats.indices_in_range) << offsets;
        EXPECT_TRUE(stats.all_finite) << offsets;
        if (!offsets) {
            EXPECT_LE(stats.largest_list, 65536u);
            EXPECT_GT(stats.lists, 2u);
        }
    }
}

TEST_F(SunburstFrames, DegenerateInputsDrawNothingOddAndNeverNaN) {
    struct Case {
        const char* name;
        Rect area;
        LegendSize legend;
        bool zero_files;
        bool overrun;
        bool draws;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"narrow", Rect{0, 0, 49, 200}, LegendSize{}, false, false, false},
        {"negative", Rect{100, 100, 0, 0}, LegendSize{}, false, false, false},
        {"nan", Rect{0, 0, kNaN, 500}, LegendSize{}, false, false, false},
        {"smallest", Rect{0, 0, 50, 50}, LegendSize{}, false, false, true},
        {"zero-size files", Rect{0, 0, 600, 600}, LegendSize{}, true, false, true},
        {"legend 0", Rect{0, 0, 600, 600}, LegendSize{0, 0}, false, false, true},
        {"legend negative", Rect{0, 0, 600, 600}, LegendSize{-50, -1}, false, false, true},
        {"legend huge", Rect{0, 0, 600, 600}, LegendSize{1e30f, 1e30f}, false, false, true},
        {"legend inf", Rect{0, 0, 600, 600}, LegendSize{inf, inf}, false, false, true},
        {"legend nan", Rect{0, 0, 600, 600}, LegendSize{kNaN, 300}, false, false, true},
        {"child larger", Rect{0, 0, 600, 600}, LegendSize{}, false, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TreeMaker t;
        const NodeIndex root = t.dir("root", std::nullopt, k.zero_files ? 0 : 100);
        t.file("a", root, k.zero_files ? 0 : 60);
        const NodeIndex b = t.dir("b", root, k.overrun ? 1000 : 40);
        t.file("c", b, k.overrun ? ~std::uint64_t{0} : 40);
        t.file("empty", root, 0);
        tab().tree = t.tree;
        tab().current_node = root;
        tab().laid_out_rect.reset();
        app_->config.legend_size = k.legend;
        move_to(k.area.min_x + 10, k.area.min_y + 10);
        frame(k.area);
        move_to(300 + 100, 300 + 20);  // over the rings where there are any
        frame(k.area);
        const DrawStats stats = draw_stats();
        EXPECT_TRUE(stats.all_finite);
        EXPECT_TRUE(stats.indices_in_range);
        EXPECT_EQ(stats.vertices > 0, k.draws);
        if (k.zero_files) {
            EXPECT_TRUE(tab().sunburst_segments.empty());
            const ImGuiWindow* legend = ImGui::FindWindowByName("##sunburst_legend");
            EXPECT_TRUE(legend == nullptr || !legend->Active);
        }
        if (std::isnan(k.legend.width) || std::isinf(k.legend.width)) {
            EXPECT_TRUE(std::isnan(app_->config.legend_size.width) ||
                        std::isinf(app_->config.legend_size.width));  // left alone
        }
    }
}

TEST_F(SunburstFrames, TreeChangedUnderTheCacheIsHarmless) {
    small_tree();
    frame();
    ASSERT_EQ(tab().sunburst_segments.size(), 3u);
    // The cache still names nodes 1 to 3; the tree loses them without a relayout.
    TreeMaker t;
    t.dir("root", std::nullopt, 1000);
    tab().tree = t.tree;
    const float r1 = 57.0f + 30.0f;
    move_to(500 + std::cos(0.5f) * r1, 400 + std::sin(0.5f) * r1);
    frame();
    ImGui::GetIO().MouseDown[0] = true;
    frame();
    ImGui::GetIO().MouseDown[0] = false;
    frame();
    EXPECT_EQ(tab().current_node, 0u);  // the segment's folder is gone: nothing opens
    EXPECT_TRUE(draw_stats().all_finite);
}

// Legend over a view of 1000 × 800: panel 200 × 400 at (784, 16).
TEST_F(SunburstFrames, LegendResizeSavesOncePerChangedFrame) {
    small_tree();
    frame();
    // Left edge, on its inner half (inside the legend's window).
    move_to(785, 200);
    frame();
    ImGui::GetIO().MouseDown[0] = true;
    frame();
    for (int step = 0; step < 3; ++step) {
        move_to(785 - 10.0f * static_cast<float>(step + 1), 200);
        frame();
    }
    EXPECT_EQ(app_->config.legend_size, (LegendSize{230, 400}));
    EXPECT_EQ(saves_, 3);
    frame();  // no movement, no save
    EXPECT_EQ(saves_, 3);
    ImGui::GetIO().MouseDown[0] = false;
    frame();
    EXPECT_EQ(tab().current_node, 0u);  // the press never reached the chart or a row

    // Bottom edge shrinks to 100 px and stops.
    move_to(884, 416);
    frame();
    ImGui::GetIO().MouseDown[0] = true;
    frame();
    move_to(884, 100);
    frame();
    move_to(884, 50);
    frame();
    ImGui::GetIO().MouseDown[0] = false;
    frame();
    EXPECT_EQ(app_->config.legend_size.height, 100.0f);
    EXPECT_EQ(saves_, 4);
}

TEST_F(SunburstFrames, LegendMovesScrollsAndOpensFolders) {
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, 100);
    NodeIndex first_folder = 0;
    for (int i = 0; i < 40; ++i) {
        const NodeIndex d = t.dir("d", root, 100 - static_cast<std::uint64_t>(i));
        first_folder = i == 0 ? d : first_folder;
    }
    tab().tree = t.tree;
    tab().current_node = root;
    frame();
    // Drag the title bar 100 px left and 30 down: an open hand over it, a closed one held.
    move_to(850, 30);
    EXPECT_EQ(frame().cursor, ShellCursor::OpenHand);
    ImGui::GetIO().MouseDown[0] = true;
    EXPECT_EQ(frame().cursor, ShellCursor::ClosedHand);
    move_to(750, 60);
    frame();
    ImGui::GetIO().MouseDown[0] = false;
    frame();
    EXPECT_EQ(tab().legend_offset, (Vec2{-100, 30}));
    // Wheel over the list: one notch down.
    move_to(750, 200);
    frame();
    ImGui::GetIO().MouseWheel = -1.0f;
    frame();
    ImGui::GetIO().MouseWheel = 0.0f;
    EXPECT_FLOAT_EQ(tab().legend_scroll, kLegendPixelsPerNotch);
    EXPECT_EQ(tab().legend_scrolled_at, now_);
    // Double click on row 2 (its top at 78 + 52 − 40 px) opens that folder.
    const float row_y = 78 + 26 * 2 - 40 + 13;
    move_to(750, row_y);
    frame();
    for (int press = 0; press < 2; ++press) {
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        ImGui::GetIO().MouseDown[0] = false;
        frame();
    }
    EXPECT_EQ(tab().current_node, first_folder + 2);
}

}  // namespace
}  // namespace moss
