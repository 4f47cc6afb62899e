/*
 * Turns ring geometry into draw-list primitives, reserving vertex room from the ChartPainter
 * before each drawing call. paint_ring_segment asks ring_points for the sampled inner and outer
 * arcs and sizes its reservation with ring_segment_vertex_bound. It then writes the fill mesh's
 * vertices and indices directly, and adds the outline with the list's line calls.
 * paint_segment_label picks a point at the segment's middle angle and middle radius and cuts the
 * node's name to the ring's width. It then hands the name to paint_centred_text, which centres the
 * measured text on that point.
 */
#include "gui/sunburst/sunburst_paint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "util/format.h"
#include "util/utf8.h"

namespace moss {

namespace {

ImVec2 vec(Vec2 p) {
    return ImVec2(p.x, p.y);
}

}  // namespace

// For 8 steps the bound is 10 * 9 + 16 = 106; the fill takes 18 of those (two per angle sample),
// and the rest covers the outline's polylines and radial lines.
unsigned ring_segment_vertex_bound(std::uint32_t steps) {
    return 10 * (steps + 1) + 16;
}

void paint_ring_segment(ChartPainter& painter, Vec2 centre, float inner_radius, float outer_radius,
                        float start, float end, Rgb fill, float stroke_width, Rgb stroke) {
    // When ring_points rejects the sector, nothing is reserved or drawn.
    RingPoints points;
    if (!ring_points(centre, inner_radius, outer_radius, start, end, points)) {
        return;
    }
    const std::uint32_t n = points.steps;
    ImDrawList* list = painter.reserve(ring_segment_vertex_bound(n));
    const ImU32 fill_color = to_imgui(to_color32(fill));
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    // There is an inner and an outer vertex per angle sample, so 2(n+1) vertices, and two
    // triangles per step, so 6n indices; for n = 3 that is 8 vertices and 18 indices.
    list->PrimReserve(static_cast<int>(6 * n), static_cast<int>(2 * (n + 1)));
    // Read after the reserve: it may have started a new vertex offset.
    const unsigned base = list->_VtxCurrentIdx;
    // Vertices are interleaved, so vertex 2j is inner point j and 2j+1 is outer point j;
    // ring_triangle's local indices rely on this order.
    for (std::uint32_t j = 0; j <= n; ++j) {
        list->PrimWriteVtx(vec(points.inner[j]), uv, fill_color);
        list->PrimWriteVtx(vec(points.outer[j]), uv, fill_color);
    }
    // Each of the 2n triangles takes three local indices from ring_triangle, shifted by the base
    // of this mesh.
    for (std::uint32_t k = 0; k < 2 * n; ++k) {
        for (const std::uint32_t v : ring_triangle(k)) {
            list->PrimWriteIdx(static_cast<ImDrawIdx>(base + v));
        }
    }
    // The outline is added after the fill so it lies on top of it.
    if (stroke_width > 0.0f) {
        const ImU32 color = to_imgui(to_color32(stroke));
        // One stack buffer sized for the most steps holds the outer arc, then is reused for the
        // inner arc.
        std::array<ImVec2, kMaxRingSteps + 1> arc;
        for (std::uint32_t j = 0; j <= n; ++j) {
            arc[j] = vec(points.outer[j]);
        }
        list->AddPolyline(arc.data(), static_cast<int>(n + 1), color, ImDrawFlags_None,
                          stroke_width);
        for (std::uint32_t j = 0; j <= n; ++j) {
            arc[j] = vec(points.inner[j]);
        }
        list->AddPolyline(arc.data(), static_cast<int>(n + 1), color, ImDrawFlags_None,
                          stroke_width);
        // The two radial lines close the outline at the start and end angles.
        list->AddLine(vec(points.inner[0]), vec(points.outer[0]), color, stroke_width);
        list->AddLine(vec(points.inner[n]), vec(points.outer[n]), color, stroke_width);
    }
}

void paint_centred_text(ChartPainter& painter, ImFont* font, float size, Vec2 at, Rgb color,
                        std::string_view text) {
    // Empty text or a missing font draws nothing and reserves nothing.
    if (text.empty() || font == nullptr) {
        return;
    }
    // The text is measured without wrapping, so half its extent, subtracted from `at`, centres it
    // there.
    const ImVec2 extent =
        font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    // Four vertices per byte plus four; bytes are counted, not glyphs, so multibyte UTF-8 text
    // reserves more than it uses.
    ImDrawList* list = painter.reserve(4 * static_cast<unsigned>(text.size()) + 4);
    list->AddText(font, size, ImVec2(at.x - extent.x * 0.5f, at.y - extent.y * 0.5f),
                  to_imgui(to_color32(color)), text.data(), text.data() + text.size());
}

void paint_segment_label(ChartPainter& painter, const FontSet& fonts, const Tree& tree,
                         const SunburstSegment& segment, Vec2 centre, float radial_offset,
                         std::string& buffer) {
    const float ring = segment.outer_radius - segment.inner_radius;
    // No label when the sweep is not above 0.15 rad, the ring is not above 20 px thick, or the
    // node is gone. The negated comparisons also reject NaN.
    if (!(segment.end - segment.start > 0.15f) || !(ring > 20.0f) || !tree.contains(segment.node)) {
        return;
    }
    const float mid = (segment.start + segment.end) * 0.5f;
    // Labels of highlighted segments get the same outward push as their rings.
    const float r = radial_offset + (segment.inner_radius + segment.outer_radius) * 0.5f;
    const Vec2 at{centre.x + std::cos(mid) * r, centre.y + std::sin(mid) * r};
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
        return;
    }
    // About one character per 7 px of ring thickness, at least 4, with the float capped before the
    // cast; a 42 px ring gives 6 characters, a 21 px ring gives 3, raised to 4.
    const std::size_t max_chars =
        std::max<std::size_t>(4, static_cast<std::size_t>(std::min(ring / 7.0f, 1e6f)));
    std::string line_buffer;
    // Control characters are removed into a local buffer first, then the name is cut with an
    // ellipsis into the caller's reused buffer.
    const std::string_view name = without_controls(tree.node(segment.node).name(), line_buffer);
    const std::string_view cut = truncate_with_ellipsis(name, max_chars, buffer);
    paint_centred_text(painter, font_at(fonts, 10.0f), 10.0f, at, kSegmentLabelColor, cut);
}

}  // namespace moss
