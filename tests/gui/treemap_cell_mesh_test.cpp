// Fills and outlines written straight into the vertex buffer must be the toolkit's own: the same
// vertices (position, texture coordinate, colour) and the same triangles as AddRectFilled and
// AddRect, so the picture cannot change.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <vector>

#include "gui/headless_context_support.h"
#include "gui/treemap/cell_mesh.h"

namespace moss {
namespace {

struct Mesh {
    std::vector<ImDrawVert> vertices;
    std::vector<ImDrawIdx> indices;
    unsigned current_index = 0;
};

class CellMesh : public ::testing::Test {
  protected:
    void SetUp() override {
        moss::testing::start_headless_context(ImVec2(800, 600));
        ImGui::NewFrame();  // sets the lists' flags from the style: anti-aliased lines on
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }

    // What `paint` appends to a fresh list after `prefix` vertices of filler.
    template <class Paint>
    Mesh appended(Paint paint, int prefix = 0) {
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.Flags = (list.Flags | flags_on_) & ~flags_off_;
        list.PushClipRectFullScreen();
        for (int i = 0; i < prefix / 4; ++i) {
            list.PrimReserve(6, 4);
            list.PrimRect(ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE);
        }
        const int v0 = list.VtxBuffer.Size;
        const int i0 = list.IdxBuffer.Size;
        paint(list);
        Mesh mesh;
        mesh.vertices.assign(list.VtxBuffer.Data + v0, list.VtxBuffer.Data + list.VtxBuffer.Size);
        mesh.indices.assign(list.IdxBuffer.Data + i0, list.IdxBuffer.Data + list.IdxBuffer.Size);
        mesh.current_index = list._VtxCurrentIdx;
        return mesh;
    }

    ImDrawListFlags flags_on_ = 0;
    ImDrawListFlags flags_off_ = 0;
};

void expect_same(const Mesh& ours, const Mesh& theirs) {
    ASSERT_EQ(ours.vertices.size(), theirs.vertices.size());
    ASSERT_EQ(ours.indices, theirs.indices);
    EXPECT_EQ(ours.current_index, theirs.current_index);
    for (std::size_t i = 0; i < ours.vertices.size(); ++i) {
        const ImDrawVert& a = ours.vertices[i];
        const ImDrawVert& b = theirs.vertices[i];
        EXPECT_EQ(std::memcmp(&a.pos, &b.pos, sizeof a.pos), 0)
            << "vertex " << i << ": " << a.pos.x << "," << a.pos.y << " vs " << b.pos.x << ","
            << b.pos.y;
        EXPECT_EQ(std::memcmp(&a.uv, &b.uv, sizeof a.uv), 0) << "vertex " << i;
        EXPECT_EQ(a.col, b.col) << "vertex " << i;
    }
}

TEST_F(CellMesh, OutlinesMatchTheToolkitsRectangles) {
    struct Case {
        ImVec2 min, max;
        float thickness;
        ImU32 col;
    };
    // Widths of the depth table (1.5 takes the fringed path, whole widths the textured one), a
    // thinner-than-a-pixel stroke, odd positions, a cell one pixel wide and an empty one.
    const Case cases[] = {
        {{10, 20}, {14.8f, 27.2f}, 1.5f, IM_COL32(15, 23, 42, 255)},
        {{0.75f, 0.75f}, {4.25f, 6.1f}, 1.5f, IM_COL32(15, 23, 42, 255)},
        {{100.3f, 50.6f}, {107.9f, 51.6f}, 1.5f, IM_COL32(1, 2, 3, 255)},
        {{5, 5}, {5, 5}, 1.5f, IM_COL32(1, 2, 3, 255)},
        {{10, 20}, {14.8f, 27.2f}, 1.0f, IM_COL32(63, 69, 84, 255)},
        {{-1, -2}, {799, 601}, 2.0f, IM_COL32(34, 211, 238, 255)},
        {{33.3f, 44.4f}, {39.9f, 47.1f}, 1.0f, IM_COL32(159, 162, 169, 64)},
        {{10, 20}, {14.8f, 27.2f}, 0.5f, IM_COL32(1, 2, 3, 128)},
        {{10, 20}, {14.8f, 27.2f}, 3.25f, IM_COL32(1, 2, 3, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min.x << "," << c.min.y << " " << c.max.x << ","
                                          << c.max.y << " width " << c.thickness);
        const Mesh ours = appended(
            [&](ImDrawList& l) { add_square_outline(l, c.min, c.max, c.col, c.thickness); });
        const Mesh theirs =
            appended([&](ImDrawList& l) { l.AddRect(c.min, c.max, c.col, 0.0f, 0, c.thickness); });
        ASSERT_FALSE(theirs.vertices.empty());
        expect_same(ours, theirs);
    }
}

TEST_F(CellMesh, OutlinesMatchWhereADrawCommandStartsANewVertexOffset) {
    // Close to the 16-bit index limit the reservation starts a new offset; indices must count
    // from it.
    flags_on_ = ImDrawListFlags_AllowVtxOffset;
    for (const float thickness : {1.5f, 1.0f}) {
        const auto ours = appended(
            [&](ImDrawList& l) {
                add_square_outline(l, ImVec2(3, 4), ImVec2(9, 12), IM_COL32_BLACK, thickness);
            },
            65532);
        const auto theirs = appended(
            [&](ImDrawList& l) {
                l.AddRect(ImVec2(3, 4), ImVec2(9, 12), IM_COL32_BLACK, 0.0f, 0, thickness);
            },
            65532);
        expect_same(ours, theirs);
        EXPECT_LT(ours.current_index, 100u);
    }
}

TEST_F(CellMesh, WithoutAntiAliasingOrAlphaTheToolkitsRectangleStands) {
    flags_off_ = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedLinesUseTex;
    const auto ours = appended([](ImDrawList& l) {
        add_square_outline(l, ImVec2(3, 4), ImVec2(9, 12), IM_COL32_BLACK, 1.5f);
    });
    const auto theirs = appended([](ImDrawList& l) {
        l.AddRect(ImVec2(3, 4), ImVec2(9, 12), IM_COL32_BLACK, 0.0f, 0, 1.5f);
    });
    expect_same(ours, theirs);
    const auto clear = appended([](ImDrawList& l) {
        add_square_outline(l, ImVec2(3, 4), ImVec2(9, 12), IM_COL32(1, 2, 3, 0), 1.5f);
        add_square_fill(l, ImVec2(3, 4), ImVec2(9, 12), IM_COL32(1, 2, 3, 0));
    });
    EXPECT_TRUE(clear.vertices.empty());
}

TEST_F(CellMesh, FillsMatchTheToolkitsRectangles) {
    const auto ours = appended([](ImDrawList& l) {
        add_square_fill(l, ImVec2(2.5f, 3.5f), ImVec2(7.25f, 10.75f), IM_COL32(245, 158, 11, 255));
    });
    const auto theirs = appended([](ImDrawList& l) {
        l.AddRectFilled(ImVec2(2.5f, 3.5f), ImVec2(7.25f, 10.75f), IM_COL32(245, 158, 11, 255));
    });
    expect_same(ours, theirs);
}

TEST_F(CellMesh, RoundedFillsMatchTheToolkitsRectangles) {
    struct Case {
        ImVec2 min, max;
        float rounding;
    };
    // A scanning cell of a wide folder (the radius fitted down to 1.4), radii from the fit's
    // half-pixel edge to large ones (other arc steps), a radius fitted below half a pixel (still
    // arcs) and below nothing (bare corners), a rounding that is none at all, and odd positions.
    const Case cases[] = {
        {{10, 20}, {14.8f, 27.2f}, 2.0f},
        {{100.3f, 50.6f}, {125.9f, 61.1f}, 2.0f},
        {{0.75f, 0.75f}, {3.75f, 9.1f}, 2.0f},
        {{5, 5}, {7.9f, 30}, 2.0f},
        {{5, 5}, {6, 6}, 2.0f},
        {{-1, -2}, {799, 601}, 2.0f},
        {{33.3f, 44.4f}, {239.9f, 147.1f}, 8.0f},
        {{33.3f, 44.4f}, {239.9f, 147.1f}, 3.0f},
        {{10, 10}, {300, 200}, 40.0f},
        {{10, 20}, {14.8f, 27.2f}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min.x << "," << c.min.y << " " << c.max.x << ","
                                          << c.max.y << " rounding " << c.rounding);
        const ImU32 col = IM_COL32(59, 130, 246, 255);
        const Mesh ours =
            appended([&](ImDrawList& l) { add_rounded_fill(l, c.min, c.max, col, c.rounding); });
        const Mesh theirs =
            appended([&](ImDrawList& l) { l.AddRectFilled(c.min, c.max, col, c.rounding); });
        ASSERT_FALSE(theirs.vertices.empty());
        expect_same(ours, theirs);
    }
    // Indices count from a vertex offset started by the reservation.
    flags_on_ = ImDrawListFlags_AllowVtxOffset;
    const auto ours = appended(
        [](ImDrawList& l) {
            add_rounded_fill(l, ImVec2(3, 4), ImVec2(9, 12), IM_COL32_BLACK, 2.0f);
        },
        65532);
    const auto theirs = appended(
        [](ImDrawList& l) { l.AddRectFilled(ImVec2(3, 4), ImVec2(9, 12), IM_COL32_BLACK, 2.0f); },
        65532);
    expect_same(ours, theirs);
    EXPECT_LT(ours.current_index, 100u);
    // Without anti-aliased fills, and with no alpha, the toolkit's own stands.
    flags_off_ = ImDrawListFlags_AntiAliasedFill;
    expect_same(appended([](ImDrawList& l) {
                    add_rounded_fill(l, ImVec2(3, 4), ImVec2(9, 12), IM_COL32_BLACK, 2.0f);
                }),
                appended([](ImDrawList& l) {
                    l.AddRectFilled(ImVec2(3, 4), ImVec2(9, 12), IM_COL32_BLACK, 2.0f);
                }));
    EXPECT_TRUE(appended([](ImDrawList& l) {
                    add_rounded_fill(l, ImVec2(3, 4), ImVec2(9, 12), IM_COL32(1, 2, 3, 0), 2.0f);
                }).vertices.empty());
}

}  // namespace
}  // namespace moss
