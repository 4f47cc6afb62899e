#include "gui/treemap/cell_mesh.h"

#include <imgui_internal.h>

#include <array>
#include <cstdint>

namespace moss {
namespace {

// The toolkit's normal arithmetic, step for step (its fast reciprocal square root included), so
// that every vertex lands where its own outline would put it.
ImVec2 segment_normal(ImVec2 from, ImVec2 to) {
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 > 0.0f) {
        const float inv_len = ImRsqrt(d2);
        dx *= inv_len;
        dy *= inv_len;
    }
    return ImVec2(dy, -dx);
}

ImVec2 miter(ImVec2 a, ImVec2 b) {
    float x = (a.x + b.x) * 0.5f;
    float y = (a.y + b.y) * 0.5f;
    const float d2 = x * x + y * y;
    if (d2 > 0.000001f) {
        float inv_len2 = 1.0f / d2;
        if (inv_len2 > 100.0f) {
            inv_len2 = 100.0f;
        }
        x *= inv_len2;
        y *= inv_len2;
    }
    return ImVec2(x, y);
}

void write_vertex(ImDrawList& list, ImVec2 pos, ImVec2 uv, ImU32 col) {
    list._VtxWritePtr->pos = pos;
    list._VtxWritePtr->uv = uv;
    list._VtxWritePtr->col = col;
    ++list._VtxWritePtr;
}

// The triangles of a closed four-point outline as offsets from its first vertex: for each side
// from point s to point s + 1 (the last side back to point 0), the toolkit's order.
template <unsigned PerPoint, std::size_t N>
constexpr std::array<std::uint8_t, N> ring_indices(const std::array<std::uint8_t, N / 4>& side) {
    std::array<std::uint8_t, N> out{};
    for (unsigned s = 0; s < 4; ++s) {
        const unsigned from = PerPoint * s;
        const unsigned to = s == 3 ? 0 : from + PerPoint;
        for (std::size_t k = 0; k < N / 4; ++k) {
            // Offsets below PerPoint belong to the side's first point, the rest to its second.
            const unsigned o = side[k];
            out[s * (N / 4) + k] =
                static_cast<std::uint8_t>(o < PerPoint ? from + o : to + (o - PerPoint));
        }
    }
    return out;
}

// Textured: outer and inner edge of each point (0, 1 at the side's start; 2, 3 at its end).
constexpr std::array<std::uint8_t, 24> kTexturedRing = ring_indices<2, 24>({2, 0, 1, 3, 1, 2});
// Fringed: outer fringe, core outer, core inner, inner fringe (0 to 3 at the start, 4 to 7 at
// the end).
constexpr std::array<std::uint8_t, 72> kFringedRing =
    ring_indices<4, 72>({5, 1, 2, 2, 6, 5, 5, 1, 0, 0, 4, 5, 6, 2, 3, 3, 7, 6});

template <std::size_t N>
void write_indices(ImDrawList& list, const std::array<std::uint8_t, N>& offsets) {
    const unsigned first = list._VtxCurrentIdx;
    ImDrawIdx* out = list._IdxWritePtr;
    for (std::size_t k = 0; k < N; ++k) {
        out[k] = static_cast<ImDrawIdx>(first + offsets[k]);
    }
    list._IdxWritePtr = out + N;
}

// Points of one quarter arc, as the toolkit's fast arc walks its sample table from `first` to
// `last` (in 48ths of a turn) with the step its segment count for the radius gives.
ImVec2* arc_points(const ImDrawList& list, ImVec2 centre, float radius, int first, int last,
                   ImVec2* out) {
    constexpr int kSamples = IM_DRAWLIST_ARCFAST_SAMPLE_MAX;
    int step = kSamples / list._CalcCircleAutoSegmentCount(radius);
    step = ImClamp(step, 1, IM_DRAWLIST_ARCFAST_TABLE_SIZE / 4);
    const int range = last - first;
    const int next_step = step;
    bool extra_last = false;
    if (step > 1) {
        const int overstep = range % step;
        if (overstep > 0) {
            extra_last = true;
            if (range > 0) {
                step -= (step - overstep) / 2;
            }
        }
    }
    const ImVec2* table = list._Data->ArcFastVtx;
    int sample = first % kSamples;
    for (int a = first; a <= last; a += step, sample += step, step = next_step) {
        if (sample >= kSamples) {
            sample -= kSamples;
        }
        const ImVec2 s = table[sample];
        *out++ = ImVec2(centre.x + s.x * radius, centre.y + s.y * radius);
    }
    if (extra_last) {
        const ImVec2 s = table[last % kSamples];
        *out++ = ImVec2(centre.x + s.x * radius, centre.y + s.y * radius);
    }
    return out;
}

}  // namespace

void add_rounded_fill(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 col, float rounding) {
    if ((col & IM_COL32_A_MASK) == 0) {
        return;
    }
    if (rounding < 0.5f || (list.Flags & ImDrawListFlags_AntiAliasedFill) == 0) {
        list.AddRectFilled(min, max, col, rounding);
        return;
    }
    // The toolkit's path: the radius fitted to the rectangle, then four quarter arcs clockwise
    // from the top left (or the bare corners when nothing is left of the radius).
    float r = ImMin(rounding, ImFabs(max.x - min.x) * 0.5f - 1.0f);
    r = ImMin(r, ImFabs(max.y - min.y) * 0.5f - 1.0f);
    constexpr int kQuarter = IM_DRAWLIST_ARCFAST_SAMPLE_MAX / 4;
    ImVec2 points[4 * (kQuarter + 2)];
    ImVec2* end = points;
    if (r <= 0.0f) {
        *end++ = min;
        *end++ = ImVec2(max.x, min.y);
        *end++ = max;
        *end++ = ImVec2(min.x, max.y);
    } else {
        end = arc_points(list, ImVec2(min.x + r, min.y + r), r, 2 * kQuarter, 3 * kQuarter, end);
        end = arc_points(list, ImVec2(max.x - r, min.y + r), r, 3 * kQuarter, 4 * kQuarter, end);
        end = arc_points(list, ImVec2(max.x - r, max.y - r), r, 0, kQuarter, end);
        end = arc_points(list, ImVec2(min.x + r, max.y - r), r, kQuarter, 2 * kQuarter, end);
    }
    const int n = static_cast<int>(end - points);

    // The toolkit's anti-aliased convex fill: an inner vertex and a clear outer one a point, the
    // fill fanned from the first inner vertex, then a fringe quad a side.
    list.PrimReserve((n - 2) * 3 + n * 6, n * 2);
    const unsigned inner = list._VtxCurrentIdx;
    const unsigned outer = inner + 1;
    ImDrawIdx* idx = list._IdxWritePtr;
    for (int i = 2; i < n; ++i) {
        idx[0] = static_cast<ImDrawIdx>(inner);
        idx[1] = static_cast<ImDrawIdx>(inner + ((i - 1) << 1));
        idx[2] = static_cast<ImDrawIdx>(inner + (i << 1));
        idx += 3;
    }
    ImVec2 normals[4 * (kQuarter + 2)];
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        normals[i0] = segment_normal(points[i0], points[i1]);
    }
    const float half_fringe = list._FringeScale * 0.5f;
    const ImU32 clear = col & ~IM_COL32_A_MASK;
    const ImVec2 uv = list._Data->TexUvWhitePixel;
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        ImVec2 m = miter(normals[i0], normals[i1]);
        m.x *= half_fringe;
        m.y *= half_fringe;
        const ImVec2 p = points[i1];
        write_vertex(list, ImVec2(p.x - m.x, p.y - m.y), uv, col);
        write_vertex(list, ImVec2(p.x + m.x, p.y + m.y), uv, clear);
        const unsigned a = static_cast<unsigned>(i1) << 1;
        const unsigned b = static_cast<unsigned>(i0) << 1;
        idx[0] = static_cast<ImDrawIdx>(inner + a);
        idx[1] = static_cast<ImDrawIdx>(inner + b);
        idx[2] = static_cast<ImDrawIdx>(outer + b);
        idx[3] = static_cast<ImDrawIdx>(outer + b);
        idx[4] = static_cast<ImDrawIdx>(outer + a);
        idx[5] = static_cast<ImDrawIdx>(inner + a);
        idx += 6;
    }
    list._IdxWritePtr = idx;
    list._VtxCurrentIdx += static_cast<unsigned>(n * 2);
}

void add_square_fill(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 col) {
    if ((col & IM_COL32_A_MASK) == 0) {
        return;
    }
    list.PrimReserve(6, 4);
    list.PrimRect(min, max, col);
}

void add_square_outline(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 col, float thickness) {
    if ((col & IM_COL32_A_MASK) == 0) {
        return;
    }
    const float fringe = list._FringeScale;
    const bool thick = thickness > fringe;
    const float width = ImMax(thickness, 1.0f);
    const int whole = static_cast<int>(width);
    const bool textured = (list.Flags & ImDrawListFlags_AntiAliasedLinesUseTex) != 0 &&
                          whole < IM_DRAWLIST_TEX_LINES_WIDTH_MAX &&
                          width - static_cast<float>(whole) <= 0.00001f && fringe == 1.0f;
    if ((list.Flags & ImDrawListFlags_AntiAliasedLines) == 0 || (!thick && !textured)) {
        list.AddRect(min, max, col, 0.0f, 0, thickness);
        return;
    }

    const ImVec2 a(min.x + 0.5f, min.y + 0.5f);
    const ImVec2 b(max.x - 0.5f, max.y - 0.5f);
    const ImVec2 points[4] = {a, ImVec2(b.x, a.y), b, ImVec2(a.x, b.y)};
    ImVec2 miters[4];
    if (b.x > a.x && b.y > a.y) {
        // Opposite sides have the same length and every corner joins a level side and an
        // upright one, so the four miters differ only in sign: one corner's arithmetic, done the
        // toolkit's way, gives all four bit for bit.
        const ImVec2 m = miter(segment_normal(points[3], points[0]),
                               segment_normal(points[0], points[1]));  // top left: (-, -)
        miters[0] = m;
        miters[1] = ImVec2(-m.x, m.y);
        miters[2] = ImVec2(-m.x, -m.y);
        miters[3] = ImVec2(m.x, -m.y);
    } else {
        ImVec2 normals[4];
        for (int i = 0; i < 4; ++i) {
            normals[i] = segment_normal(points[i], points[(i + 1) % 4]);
        }
        // The miter at point i joins the segments before and after it.
        for (int i = 0; i < 4; ++i) {
            miters[i] = miter(normals[(i + 3) % 4], normals[i]);
        }
    }

    if (textured) {
        // Two vertices a point across a texture that holds the line with its fringe.
        // Indices count from after the reservation, which may start a new vertex offset.
        list.PrimReserve(4 * 6, 4 * 2);
        write_indices(list, kTexturedRing);
        const float half = width * 0.5f + 1.0f;
        const ImVec4 uvs = list._Data->TexUvLines[whole];
        for (int i = 0; i < 4; ++i) {
            const ImVec2 d(miters[i].x * half, miters[i].y * half);
            write_vertex(list, ImVec2(points[i].x + d.x, points[i].y + d.y), ImVec2(uvs.x, uvs.y),
                         col);
            write_vertex(list, ImVec2(points[i].x - d.x, points[i].y - d.y), ImVec2(uvs.z, uvs.w),
                         col);
        }
        list._VtxCurrentIdx += 4 * 2;
    } else {
        // Four vertices a point: the solid core and a fringe fading out on either side.
        list.PrimReserve(4 * 18, 4 * 4);
        write_indices(list, kFringedRing);
        const float inner = (width - fringe) * 0.5f;
        const float outer = inner + fringe;
        const ImU32 clear = col & ~IM_COL32_A_MASK;
        const ImVec2 uv = list._Data->TexUvWhitePixel;
        for (int i = 0; i < 4; ++i) {
            const ImVec2 p = points[i];
            const ImVec2 m = miters[i];
            write_vertex(list, ImVec2(p.x + m.x * outer, p.y + m.y * outer), uv, clear);
            write_vertex(list, ImVec2(p.x + m.x * inner, p.y + m.y * inner), uv, col);
            write_vertex(list, ImVec2(p.x - m.x * inner, p.y - m.y * inner), uv, col);
            write_vertex(list, ImVec2(p.x - m.x * outer, p.y - m.y * outer), uv, clear);
        }
        list._VtxCurrentIdx += 4 * 4;
    }
}

}  // namespace moss
