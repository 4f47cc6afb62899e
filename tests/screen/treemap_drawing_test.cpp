// The treemap drawn through the real OpenGL path into an offscreen framebuffer: tiles and their
// shading, the 2-px margin, the hover highlight, a nested folder, the Other block, the state
// markers and the scanning overlay.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/mod.h"
#include "gui/treemap_tree_support.h"
#include "gui/views.h"
#include "platform/gui/gl_texture.h"
#include "screen/offscreen_support.h"

namespace moss {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using test::TreeMaker;

constexpr std::uint64_t GB = 1'000'000'000;

struct Rgb {
    int r, g, b;
};

Rgb split(unsigned c) {
    return Rgb{static_cast<int>(c >> 16) & 0xFF, static_cast<int>(c >> 8) & 0xFF,
               static_cast<int>(c) & 0xFF};
}

bool near(unsigned seen, unsigned want, int tolerance = 12) {
    const Rgb a = split(seen);
    const Rgb b = split(want);
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class TreemapDrawing : public OffscreenDrawing {
  protected:
    void SetUp() override {
        OffscreenDrawing::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        app_ = std::make_unique<App>(gl_texture_loader());
        app_->tabs.emplace_back(t0_);
    }
    void TearDown() override {
        app_.reset();
        OffscreenDrawing::TearDown();
    }

    TabState& tab() { return app_->active(); }

    void use_tree(TreeMaker maker) {
        tab().tree = std::move(maker.tree);
        tab().size_mode = SizeMode::FileSize;
    }

    void draw(Instant now, ImVec2 pointer = ImVec2(-FLT_MAX, -FLT_MAX)) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pointer;
        Frame frame;
        frame.now = now;
        frame.fonts = &fonts_;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("host", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBackground);
        ImGui::PopStyleVar();
        treemap_view(*app_, Rect{0, 0, kWidth, kHeight}, frame);
        ImGui::End();
        render();
    }

    Instant t0_ = Clock::now();
    std::unique_ptr<App> app_;
};

// Four files 4:2:1:1 fill 800×600 as (0,0,400,600), (400,0,800,300), (400,300,600,600) and
// (600,300,800,600).
TreeMaker four_tiles() {
    TreeMaker t;
    t.file(0, "a.mp4", 4 * GB);
    t.file(0, "b.mp3", 2 * GB);
    t.file(0, "c.jpg", GB);
    t.file(0, "d.pdf", GB);
    return t;
}

TEST_F(TreemapDrawing, TilesShadingMarginAndHover) {
    use_tree(four_tiles());
    draw(t0_);
    // The 2-px margin of the view stays empty; the tiles show their category colours lit from
    // the top left (25 % toward white) and darkened to the bottom right (× 0.825).
    EXPECT_EQ(rgb(0, 300), 0x000000u);
    EXPECT_EQ(rgb(1, 300), 0x000000u);
    EXPECT_TRUE(near(rgb(6, 6), 0xBD7FF9)) << std::hex << rgb(6, 6);
    EXPECT_TRUE(near(rgb(394, 592), 0x8A46CB)) << std::hex << rgb(394, 592);
    EXPECT_TRUE(near(rgb(406, 6), 0xF076B6)) << std::hex << rgb(406, 6);      // #EC4899 lit
    EXPECT_TRUE(near(rgb(406, 306), 0xFA9650)) << std::hex << rgb(406, 306);  // #F97316 lit
    EXPECT_TRUE(near(rgb(606, 306), 0x6CA1F8)) << std::hex << rgb(606, 306);  // #3B82F6 lit
    EXPECT_EQ(rgb(799, 100), 0x000000u);
    const unsigned a_before = rgb(200, 300);

    // Hovering b.mp3: after the fade it is lifted to the view's margin, ringed in cyan, and
    // every other tile is dimmed to 0.7.
    draw(t0_ + milliseconds(10), ImVec2(600, 150));
    draw(t0_ + seconds(1), ImVec2(600, 150));
    ASSERT_TRUE(tab().treemap_hover);
    EXPECT_TRUE(region_has(395, 140, 399, 160, 0x22D3EE));
    EXPECT_TRUE(region_has(500, 1, 700, 4, 0x22D3EE) || region_has(500, 2, 700, 4, 0xF076B6));
    // On the cushion's diagonal the colour is the mean of its lit and darkened corners, here of
    // the dimmed #A855F7 = (117, 59, 172).
    auto diagonal = [](int c) {
        const int lit = static_cast<int>(c + (255 - c) * 0.25f);
        const int dark = static_cast<int>(c * 0.825f);
        return (lit + dark) / 2;
    };
    const Rgb after = split(rgb(200, 300));
    EXPECT_NEAR(after.r, diagonal(117), 2);
    EXPECT_NEAR(after.g, diagonal(59), 2);
    EXPECT_NEAR(after.b, diagonal(172), 2);
    const Rgb before = split(a_before);
    EXPECT_NEAR(before.r, diagonal(168), 2);
}

TEST_F(TreemapDrawing, NestedFolderHeaderAndInnerRectangle) {
    TreeMaker t;
    const NodeIndex e = t.folder(0, "E", 6 * GB);
    t.file(e, "e1.mp4", 3 * GB);
    t.file(e, "e2.mp3", 3 * GB);
    t.file(0, "f.pdf", 2 * GB);
    use_tree(std::move(t));
    tab().expanded_dirs.insert(e);
    draw(t0_);
    // E fills (0,0,600,600): a 22-px header shaded in the folder colour, the cell in the
    // colour × 0.7 where the children leave it free, and the children one level deeper
    // (× 0.9) from y = 23 on.
    const Rgb header = split(rgb(300, 12));
    EXPECT_GT(header.r, 190);
    EXPECT_GT(header.g, 110);
    EXPECT_LT(header.b, 90);
    EXPECT_TRUE(region_has(597, 100, 600, 500, 0xAB6E07));
    EXPECT_TRUE(near(rgb(8, 29), 0xB178E6, 16)) << std::hex << rgb(8, 29);
    EXPECT_FALSE(near(rgb(8, 20), 0xB178E6, 16));
}

TreeMaker with_small_files() {
    TreeMaker t;
    t.folder(0, "big", 500'000'000);
    for (int i = 0; i < 300; ++i) {
        std::string name("s");
        name.append(std::to_string(i));
        t.file(0, name, 100'000);
    }
    return t;
}

TEST_F(TreemapDrawing, OtherBlockCollapsedAndExpanded) {
    use_tree(with_small_files());
    draw(t0_);
    // The 300 small files fold into one block in the strip at the right.
    const Rgb collapsed = split(rgb(777, 300));
    EXPECT_LT(collapsed.r, 140);
    EXPECT_GT(collapsed.r, collapsed.g);
    EXPECT_GE(collapsed.g, collapsed.b);
    EXPECT_TRUE(region_has(782, 580, 798, 598, 0x64748B));  // the "+" hint

    tab().toggle_other_expanded(0, t0_);
    draw(t0_ + milliseconds(10));
    const Rgb header = split(rgb(777, 12));
    EXPECT_GT(header.r, header.g);
    // The files inside, in the Other category's green one level deeper.
    bool green = false;
    for (int y = 30; y < 590 && !green; y += 3) {
        for (int x = 760; x < 796 && !green; ++x) {
            const Rgb p = split(rgb(x, y));
            green = p.g > 140 && p.r < p.g && p.b < 90;
        }
    }
    EXPECT_TRUE(green);
}

TEST_F(TreemapDrawing, PendingAndErrorMarkers) {
    TreeMaker t;
    const NodeIndex p = t.folder(0, "P", GB);
    const NodeIndex x = t.file(0, "x.bin", GB);
    use_tree(std::move(t));
    tab().tree.set_state(p, NodeState::pending());
    tab().tree.set_state(x, NodeState::error("denied"));
    draw(t0_);
    EXPECT_TRUE(near(rgb(388, 588), 0x22D3EE)) << std::hex << rgb(388, 588);
    EXPECT_TRUE(near(rgb(788, 588), 0xF43F5E)) << std::hex << rgb(788, 588);
}

TEST_F(TreemapDrawing, ScanningOverlayDarkensTheTop) {
    use_tree(four_tiles());
    tab().scanning = true;
    tab().scan_started = t0_;
    tab().root_path = std::filesystem::path("/data/scan");
    draw(t0_);
    draw(t0_ + seconds(1));
    // The gradient is #0F172A at alpha 191 at the top and 12 at the bottom.
    const Rgb top = split(rgb(200, 5));
    const Rgb bottom = split(rgb(200, 594));
    EXPECT_LT(top.r + top.g + top.b, 260);
    EXPECT_GT(bottom.r + bottom.g + bottom.b, 300);
    EXPECT_TRUE(region_has(300, 75, 500, 105, 0xFFFFFF));  // "Scanning"
}

}  // namespace
}  // namespace moss
