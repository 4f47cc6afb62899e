// Labels of wide names stay in their cells and columns: treemap cells, the header line of an
// expanded folder or Other block, and legend rows. Drawn in headless frames in the interface's
// own face, whose "W" and "Ш" are wider than the 7 or 8 px the character budgets assume.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/headless_support.h"
#include "gui/mod.h"
#include "gui/palette.h"
#include "gui/tab_strip.h"
#include "gui/treemap/draw_list_chain.h"
#include "gui/treemap/treemap_paint.h"
#include "gui/views.h"
#include "support/repeated_text.h"
#include "treemap_tree_support.h"

namespace moss {
namespace {

using test::TreeMaker;
using testing::repeated;

// A vertex of a glyph (text, not a fill) as drawn in the last frame.
struct Glyph {
    ImVec2 pos;
    ImU32 color;
};

std::vector<Glyph> glyphs(const ImDrawList& list) {
    std::vector<Glyph> out;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.TextureId != ImGui::GetIO().Fonts->TexID || cmd.UserCallback != nullptr) {
            continue;
        }
        for (unsigned i = 0; i < cmd.ElemCount; ++i) {
            const ImDrawVert& v =
                list.VtxBuffer[static_cast<int>(cmd.VtxOffset) +
                               list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]];
            if (testing::glyph_vertex(v)) {
                out.push_back(Glyph{v.pos, v.col});
            }
        }
    }
    return out;
}

std::vector<Glyph> all_glyphs() {
    std::vector<Glyph> out;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const std::vector<Glyph> more = glyphs(*data->CmdLists[l]);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// The treemap's label colours: black or white names, dark or light size lines.
bool treemap_label_color(ImU32 color) {
    const ImU32 colors[] = {IM_COL32(0, 0, 0, 255), IM_COL32(255, 255, 255, 255),
                            IM_COL32(0x32, 0x32, 0x37, 255), IM_COL32(0xC8, 0xC8, 0xD2, 255)};
    return std::find(std::begin(colors), std::end(colors), color) != std::end(colors);
}

bool inside(ImVec2 p, Rect r) {
    return p.x >= r.min_x && p.x <= r.max_x && p.y >= r.min_y && p.y <= r.max_y;
}

class LabelRoom : public testing::HeadlessFrames {
  protected:
    void SetUp() override {
        HeadlessFrames::SetUp();
        app_ = std::make_unique<App>(loader());
        app_->tabs.emplace_back(now_);
    }
    void TearDown() override {
        app_.reset();
        HeadlessFrames::TearDown();
    }

    TabState& tab() { return app_->active(); }

    void use_tree(TreeMaker maker) {
        tab().tree = std::move(maker.tree);
        tab().size_mode = SizeMode::FileSize;
        tab().current_node = 0;
        tab().invalidate_layout(now_);
    }

    void draw(const std::function<void(Frame&)>& body) {
        time_ += 0.05;
        now_ += std::chrono::milliseconds(50);
        run_frame(time_, ImVec2(-1, -1), false, [&](Frame& frame) {
            frame.now = now_;
            body(frame);
        });
    }

    std::unique_ptr<App> app_;
    Instant now_ = Instant() + std::chrono::hours(2);
    double time_ = 1.0;
};

TEST_F(LabelRoom, WideNameDrawsNothingOutsideItsCell) {
    struct Case {
        std::string name;
        bool folder;
    };
    const Case cases[] = {
        {repeated("Ш", 40) + ".txt", false},
        {repeated("W", 60), true},
        {repeated("W", 30), false},  // fits the character budget whole, yet not the cell
    };
    const Rect view{100, 100, 420, 300};
    for (const Case& c : cases) {
        TreeMaker t;
        if (c.folder) {
            t.file(t.folder(0, c.name, 1000), "inner", 1000);
        } else {
            t.file(0, c.name, 1000);
        }
        use_tree(std::move(t));
        draw([&](Frame& frame) { treemap_view(*app_, view, frame); });
        draw([&](Frame& frame) { treemap_view(*app_, view, frame); });
        ASSERT_EQ(tab().treemap_items.size(), 1u);
        const Rect cell = tab().treemap_items.front().rect;
        int drawn = 0;
        for (const Glyph& g : all_glyphs()) {
            if (treemap_label_color(g.color)) {
                ++drawn;
                ASSERT_TRUE(inside(g.pos, cell)) << c.name << " at " << g.pos.x << "," << g.pos.y;
            }
        }
        EXPECT_GT(drawn, 6 * 8) << c.name << ": the name is drawn, cut";
    }
}

// The 22-px header line of an 86-px wide expanded folder or Other block: the size keeps its
// place at the right, the title stops before it, and neither leaves the strip.
TEST_F(LabelRoom, NarrowHeaderTitleStopsBeforeItsSize) {
    TreeMaker t;
    const NodeIndex d = t.folder_between_fold_limits();
    use_tree(std::move(t));
    tab().tree.set_name(d, repeated("Ш", 20));
    tab().expanded_dirs.insert(d);
    tab().expanded_others.insert(d);
    const Rect cell{10, 10, 96, 210};
    struct Case {
        const char* what;
        bool other;
        Rect bounds;
    };
    // The Other block exists for the inner rectangle the folder's files were laid out in.
    const Case cases[] = {{"folder", false, Rect{0, 0, 400, 300}},
                          {"Other block", true, Rect{0, 0, 396, 275}}};
    for (const Case& c : cases) {
        draw([&](Frame& frame) {
            DrawListChain lists(ImGui::GetWindowDrawList(), c.bounds, c.bounds, false);
            TreemapPainter painter{tab(), lists, frame.fonts, frame.now, {}, {}, {}};
            if (c.other) {
                paint_other_block(painter, cell, 0, d, c.bounds);
            } else {
                paint_treemap_level(painter, d, cell, 0, 0, c.bounds);
            }
        });
        // Title and size differ in colour: the title's is black or white.
        float title_right = -1e9f;
        float size_left = 1e9f;
        int title_glyphs = 0;
        const Rect strip{cell.min_x + 4, cell.min_y, cell.max_x - 4, cell.min_y + 22};
        for (const Glyph& g : all_glyphs()) {
            if (g.pos.y > cell.min_y + 22 || !treemap_label_color(g.color)) {
                continue;  // the children's labels below the header, the window's frame
            }
            EXPECT_TRUE(inside(g.pos, strip)) << c.what << " at " << g.pos.x;
            const ImU32 rgb = g.color & ~IM_COL32_A_MASK;
            if (rgb == IM_COL32(0, 0, 0, 0) || rgb == IM_COL32(255, 255, 255, 0)) {
                title_right = std::max(title_right, g.pos.x);
                ++title_glyphs;
            } else {
                size_left = std::min(size_left, g.pos.x);
            }
        }
        EXPECT_GT(title_glyphs, 0) << c.what << ": some of the title is shown";
        EXPECT_LT(size_left, 1e9f) << c.what << ": the size is shown";
        EXPECT_LT(title_right, size_left) << c.what;
    }
}

// A legend row: the name stops before its percent, which keeps its place.
TEST_F(LabelRoom, LegendNameStopsBeforeItsPercent) {
    TreeMaker t;
    t.file(t.folder(0, repeated("W", 40), 600), "inner", 600);
    t.file(0, repeated("Ш", 40), 400);
    t.tree.set_size(0, 1000);
    t.tree.set_disk_size(0, 1000);
    use_tree(std::move(t));
    tab().view_mode = ViewMode::Sunburst;
    const Rect view{0, 0, 1000, 800};
    draw([&](Frame& frame) { sunburst_view(*app_, view, frame); });
    draw([&](Frame& frame) { sunburst_view(*app_, view, frame); });
    const ImGuiWindow* legend = ImGui::FindWindowByName("##sunburst_legend");
    ASSERT_NE(legend, nullptr);
    ASSERT_TRUE(legend->Active);
    const Palette palette = current_palette(app_->installed_palette);
    const ImU32 name_color = to_imgui(palette.text);
    const ImU32 percent_color = to_imgui(palette.text_muted);
    const float x1 = legend->Pos.x + legend->Size.x;
    // Rows are 26 px high below the 32-px title.
    for (int row = 0; row < 2; ++row) {
        const float top = legend->Pos.y + 32 + 26.0f * static_cast<float>(row);
        float name_right = -1e9f;
        float percent_left = 1e9f;
        for (const Glyph& g : glyphs(*legend->DrawList)) {
            if (g.pos.y < top || g.pos.y > top + 26) {
                continue;
            }
            if (g.color == name_color) {
                name_right = std::max(name_right, g.pos.x);
            } else if (g.color == percent_color) {
                percent_left = std::min(percent_left, g.pos.x);
                EXPECT_LE(g.pos.x, x1) << "row " << row;
            }
        }
        EXPECT_GT(name_right, legend->Pos.x + 24 + 20) << "row " << row << ": the name is shown";
        EXPECT_LT(percent_left, x1) << "row " << row << ": the percent is shown";
        EXPECT_LT(name_right, percent_left) << "row " << row;
    }
}

// Eighteen wide letters are wider than the widest tab button (200 px): the title stops before the
// close icon, whose square starts 24 px inside the button's right edge.
TEST_F(LabelRoom, TabTitleStopsBeforeItsCloseIcon) {
    tab().root_path = "/data/" + repeated("W", 18);
    app_->tabs.emplace_back(now_);
    app_->tabs.back().root_path = "/data/next";
    app_->active_tab = 0;
    draw([&](Frame& frame) {
        std::optional<TabBarAction> slot;
        show_tab_strip(*app_, frame, slot);
    });
    const ImU32 active_title = IM_COL32(0x06, 0xB6, 0xD4, 255);
    float right = -1e9f;
    for (const Glyph& g : all_glyphs()) {
        if (g.color == active_title) {
            right = std::max(right, g.pos.x);
        }
    }
    // The row starts 8 px in, plus the toolkit's spacing before the first button.
    const float button_right = 8 + ImGui::GetStyle().ItemSpacing.x + 200;
    EXPECT_GT(right, button_right - 24 - 40) << "the title is shown, cut";
    EXPECT_LT(right, button_right - 24);
}

}  // namespace
}  // namespace moss
