// The SVG texts of the line icons and the language flags.
#include "gui/icons.h"

namespace moss {

namespace {

// Wraps path elements in a 24 × 24 outline icon whose strokes are currentColor with no fill.
// tint_svg replaces that value with a concrete #rrggbb before rasterising. Adjacent string
// literals join at compile time, so each use is a single literal that the constexpr table can
// hold. A body passed in must therefore itself be made of string literals.
#define MOSS_LINE_ICON(body)                                                                      \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" " \
    "fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" stroke-linecap=\"round\" "          \
    "stroke-linejoin=\"round\">" body "</svg>"

// A 16 × 16 frame for the radio-button states. It has no currentColor, so these icons keep their
// fixed colours whatever colour icon_texture is asked for, although each asked-for colour still
// gets its own cache entry.
#define MOSS_RADIO_ICON(body)                                                                \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 " \
    "16\">" body "</svg>"

// A one-unit-wide ring: the outer circle of radius 8 and the inner circle of radius 7 form one
// path, and the evenodd rule leaves the inside of the inner circle unfilled. The colour must be a
// string literal so it joins into the attribute.
#define MOSS_RING(color)                        \
    "<path fill-rule=\"evenodd\" fill=\"" color \
    "\" "                                       \
    "d=\"M8 0a8 8 0 1 0 0 16A8 8 0 1 0 8 0zM8 1a7 7 0 1 1 0 14A7 7 0 1 1 8 1z\"/>"

// The filled centre shown by the hover and active states, half the ring's outer radius. It is
// drawn after the ring, so it sits on top of it.
#define MOSS_DOT(color) "<circle cx=\"8\" cy=\"8\" r=\"4\" fill=\"" color "\"/>"

// Pairs the name used in texture names with the icon's SVG text. Both views refer to string
// literals with static storage, so they stay valid for the whole program.
struct IconEntry {
    std::string_view name;
    std::string_view svg;
};

// Indexed by the icon's value minus one.
constexpr IconEntry kIcons[kIconCount] = {
    {"check", MOSS_LINE_ICON("<polyline points=\"4.5,12.5 9.5,17.5 19.5,6.5\"/>")},
    {"chevron-down", MOSS_LINE_ICON("<polyline points=\"6,9.5 12,15.5 18,9.5\"/>")},
    {"chevron-left", MOSS_LINE_ICON("<polyline points=\"14.5,6 8.5,12 14.5,18\"/>")},
    {"chevron-right", MOSS_LINE_ICON("<polyline points=\"9.5,6 15.5,12 9.5,18\"/>")},
    {"chevron-up", MOSS_LINE_ICON("<polyline points=\"6,14.5 12,8.5 18,14.5\"/>")},
    {"circle", MOSS_LINE_ICON("<circle cx=\"12\" cy=\"12\" r=\"10\"/>")},
    {"clock", MOSS_LINE_ICON("<circle cx=\"12\" cy=\"12\" r=\"10\"/>"
                             "<polyline points=\"12,6 12,12 16.2,14.4\"/>")},
    {"copy", MOSS_LINE_ICON("<rect x=\"8\" y=\"8\" width=\"14\" height=\"14\" rx=\"2.5\"/>"
                            "<path d=\"M16 8V4.5A2.5 2.5 0 0 0 13.5 2h-9A2.5 2.5 0 0 0 2 4.5v9"
                            "A2.5 2.5 0 0 0 4.5 16H8\"/>")},
    {"edit", MOSS_LINE_ICON("<path d=\"M16.6 3.4a2.2 2.2 0 0 1 3.1 3.1L7.8 18.4 3 21l2.6-4.8z\"/>"
                            "<line x1=\"14.4\" y1=\"5.6\" x2=\"17.5\" y2=\"8.7\"/>")},
    {"external-link",
     MOSS_LINE_ICON("<path d=\"M18 13.5V19a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h5.5\"/>"
                    "<polyline points=\"15,3 21,3 21,9\"/>"
                    "<line x1=\"10.5\" y1=\"13.5\" x2=\"21\" y2=\"3\"/>")},
    {"file", MOSS_LINE_ICON("<path d=\"M14 2H6.5A2.5 2.5 0 0 0 4 4.5v15A2.5 2.5 0 0 0 6.5 22h11"
                            "a2.5 2.5 0 0 0 2.5-2.5V8z\"/>"
                            "<polyline points=\"14,2 14,8 20,8\"/>")},
    {"folder-open",
     MOSS_LINE_ICON("<path d=\"M4.5 20h13.6a2 2 0 0 0 1.9-1.4l2.4-7a1.2 1.2 0 0 0-1.1-1.6H8.3"
                    "a2 2 0 0 0-1.9 1.4L3.6 19.2\"/>"
                    "<path d=\"M4.5 20A2.5 2.5 0 0 1 2 17.5v-12A2.5 2.5 0 0 1 4.5 3h3.9l2.1 2.6"
                    "h6A2.5 2.5 0 0 1 19 8.1V10\"/>")},
    {"folder", MOSS_LINE_ICON("<path d=\"M2.5 6A2.5 2.5 0 0 1 5 3.5h3.9l2.1 2.6h8A2.5 2.5 0 0 1 "
                              "21.5 8.6v9.9a2.5 2.5 0 0 1-2.5 2.5H5a2.5 2.5 0 0 1-2.5-2.5z\"/>")},
    {"history", MOSS_LINE_ICON("<path d=\"M3 12a9 9 0 1 0 2.6-6.4L3 8.2\"/>"
                               "<polyline points=\"3,3.2 3,8.2 8,8.2\"/>"
                               "<polyline points=\"12,7 12,12 15.5,14\"/>")},
    {"loader", MOSS_LINE_ICON("<path d=\"M12 2a10 10 0 1 0 10 10\"/>")},
    {"monitor", MOSS_LINE_ICON("<rect x=\"2\" y=\"3\" width=\"20\" height=\"14\" rx=\"2\"/>"
                               "<line x1=\"8\" y1=\"21\" x2=\"16\" y2=\"21\"/>"
                               "<line x1=\"12\" y1=\"17\" x2=\"12\" y2=\"21\"/>")},
    {"moon",
     MOSS_LINE_ICON("<path d=\"M20.5 14.2A8.7 8.7 0 1 1 9.8 3.5a6.8 6.8 0 0 0 10.7 10.7z\"/>")},
    {"plus", MOSS_LINE_ICON("<line x1=\"12\" y1=\"5\" x2=\"12\" y2=\"19\"/>"
                            "<line x1=\"5\" y1=\"12\" x2=\"19\" y2=\"12\"/>")},
    {"refresh-cw", MOSS_LINE_ICON("<path d=\"M3.5 12a8.5 8.5 0 0 1 14.8-5.7L21 9\"/>"
                                  "<polyline points=\"21,3.5 21,9 15.5,9\"/>"
                                  "<path d=\"M20.5 12a8.5 8.5 0 0 1-14.8 5.7L3 15\"/>"
                                  "<polyline points=\"3,20.5 3,15 8.5,15\"/>")},
    {"search", MOSS_LINE_ICON("<circle cx=\"10.5\" cy=\"10.5\" r=\"8\"/>"
                              "<line x1=\"21\" y1=\"21\" x2=\"16.2\" y2=\"16.2\"/>")},
    {"settings",
     MOSS_LINE_ICON("<path d=\"M10.75 4.5 10.98 2.05 13.02 2.05 13.25 4.5 16.42 5.82 18.31 4.25 "
                    "19.75 5.69 18.18 7.58 19.5 10.75 21.95 10.98 21.95 13.02 19.5 13.25 18.18 "
                    "16.42 19.75 18.31 18.31 19.75 16.42 18.18 13.25 19.5 13.02 21.95 10.98 21.95 "
                    "10.75 19.5 7.58 18.18 5.69 19.75 4.25 18.31 5.82 16.42 4.5 13.25 2.05 13.02 "
                    "2.05 10.98 4.5 10.75 5.82 7.58 4.25 5.69 5.69 4.25 7.58 5.82Z\"/>"
                    "<circle cx=\"12\" cy=\"12\" r=\"3\"/>")},
    {"sun", MOSS_LINE_ICON("<circle cx=\"12\" cy=\"12\" r=\"4\"/>"
                           "<path d=\"M12 2v2.5M12 19.5V22M2 12h2.5M19.5 12H22M4.9 4.9l1.8 1.8"
                           "M17.3 17.3l1.8 1.8M4.9 19.1l1.8-1.8M17.3 6.7l1.8-1.8\"/>")},
    {"trash", MOSS_LINE_ICON("<line x1=\"3\" y1=\"6\" x2=\"21\" y2=\"6\"/>"
                             "<path d=\"M19 6l-1 14a2 2 0 0 1-2 2H8a2 2 0 0 1-2-2L5 6\"/>"
                             "<path d=\"M9 6V4a1 1 0 0 1 1-1h4a1 1 0 0 1 1 1v2\"/>"
                             "<line x1=\"10\" y1=\"11\" x2=\"10\" y2=\"17\"/>"
                             "<line x1=\"14\" y1=\"11\" x2=\"14\" y2=\"17\"/>")},
    {"x", MOSS_LINE_ICON("<line x1=\"18\" y1=\"6\" x2=\"6\" y2=\"18\"/>"
                         "<line x1=\"6\" y1=\"6\" x2=\"18\" y2=\"18\"/>")},
    {"radio-inactive", MOSS_RADIO_ICON(MOSS_RING("#64748B"))},
    {"radio-hover", MOSS_RADIO_ICON(MOSS_RING("#94A3B8") MOSS_DOT("#94A3B8"))},
    {"radio-active", MOSS_RADIO_ICON(MOSS_RING("#06B6D4") MOSS_DOT("#06B6D4"))},
};

// Frames every flag in a 3 × 2 user space drawn at 300 × 200. The body is clipped to a rectangle
// with corners of radius 0.15, and the same rounded rectangle is stroked on top in black at 10%
// opacity and width 0.03. Each flag is a separate SVG, so every one reusing the clip id "f" does
// not clash.
#define MOSS_FLAG(body)                                                                            \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\" viewBox=\"0 0 3 2\">"  \
    "<defs><clipPath id=\"f\"><rect width=\"3\" height=\"2\" rx=\"0.15\" ry=\"0.15\"/></clipPath>" \
    "</defs><g clip-path=\"url(#f)\">" body                                                        \
    "</g>"                                                                                         \
    "<rect width=\"3\" height=\"2\" rx=\"0.15\" ry=\"0.15\" fill=\"none\" stroke=\"#000\" "        \
    "stroke-opacity=\"0.1\" stroke-width=\"0.03\"/></svg>"

#define MOSS_HBANDS(a, b, c)                                     \
    "<rect width=\"3\" height=\"0.6667\" fill=\"" a              \
    "\"/>"                                                       \
    "<rect y=\"0.6667\" width=\"3\" height=\"0.6667\" fill=\"" b \
    "\"/>"                                                       \
    "<rect y=\"1.3333\" width=\"3\" height=\"0.6667\" fill=\"" c "\"/>"

// Three vertical bands of width 1, left to right a, b, c, filling the 3-unit width exactly.
#define MOSS_VBANDS(a, b, c)                           \
    "<rect width=\"1\" height=\"2\" fill=\"" a         \
    "\"/>"                                             \
    "<rect x=\"1\" width=\"1\" height=\"2\" fill=\"" b \
    "\"/>"                                             \
    "<rect x=\"2\" width=\"1\" height=\"2\" fill=\"" c "\"/>"

// A red stripe of height 0.153846 (2/13) across the full width. Placed at steps of 0.307692, twice
// that height, seven of them leave six gaps of the white background between them.
#define MOSS_STRIPE(y) "<rect y=\"" y "\" width=\"3\" height=\"0.153846\" fill=\"#B22234\"/>"
// A star drawn as a small circle of radius 0.035 at (x, y); it has no fill of its own and takes
// the fill of the group around it.
#define MOSS_STAR(x, y) "<circle cx=\"" x "\" cy=\"" y "\" r=\"0.035\"/>"
// A row of six dots at x from 0.12 to 1.12 in steps of 0.2.
#define MOSS_SIX(y)                                                                     \
    MOSS_STAR("0.12", y)                                                                \
    MOSS_STAR("0.32", y) MOSS_STAR("0.52", y) MOSS_STAR("0.72", y) MOSS_STAR("0.92", y) \
        MOSS_STAR("1.12", y)
// Five dots shifted 0.1 from MOSS_SIX's positions, so alternating rows interleave within the
// 1.2-wide box.
#define MOSS_FIVE(y)     \
    MOSS_STAR("0.22", y) \
    MOSS_STAR("0.42", y) MOSS_STAR("0.62", y) MOSS_STAR("0.82", y) MOSS_STAR("1.02", y)

// Indexed by the language's value.
constexpr std::string_view kFlags[kLanguageCount] = {
    MOSS_FLAG("<rect width=\"3\" height=\"2\" fill=\"#FFFFFF\"/>" MOSS_STRIPE("0")
                  MOSS_STRIPE("0.307692") MOSS_STRIPE("0.615385") MOSS_STRIPE("0.923077")
                      MOSS_STRIPE("1.230769") MOSS_STRIPE("1.538462") MOSS_STRIPE(
                          "1.846154") "<rect width=\"1.2\" height=\"1.076923\" "
                                      "fill=\"#3C3B6E\"/><g fill=\"#FFFFFF\">" MOSS_SIX("0.10")
                                          MOSS_FIVE("0.26") MOSS_SIX("0.42") MOSS_FIVE("0.58")
                                              MOSS_SIX("0.74") MOSS_FIVE("0.90") "</g>"),
    MOSS_FLAG(MOSS_HBANDS("#FFFFFF", "#0039A6", "#D52B1E")),
    MOSS_FLAG(MOSS_HBANDS("#000000", "#DD0000", "#FFCE00")),
    MOSS_FLAG(MOSS_VBANDS("#0055A4", "#FFFFFF", "#EF4135")),
    MOSS_FLAG("<rect width=\"3\" height=\"2\" fill=\"#AA151B\"/>"
              "<rect y=\"0.5\" width=\"3\" height=\"1\" fill=\"#F1BF00\"/>"),
    MOSS_FLAG("<rect width=\"3\" height=\"2\" fill=\"#FF0000\"/>"
              "<rect width=\"1.2\" height=\"2\" fill=\"#006600\"/>"),
    MOSS_FLAG(MOSS_VBANDS("#009246", "#FFFFFF", "#CE2B37")),
    MOSS_FLAG("<rect width=\"3\" height=\"1\" fill=\"#FFFFFF\"/>"
              "<rect y=\"1\" width=\"3\" height=\"1\" fill=\"#DC143C\"/>"),
    MOSS_FLAG(MOSS_HBANDS("#AE1C28", "#FFFFFF", "#21468B")),
};

// Icon values start at 1, so Check maps to index 0 and the table must list icons in the enum's
// order. Only declared enumerators are valid here; there is no range check.
std::size_t icon_index(Icon icon) {
    return static_cast<std::size_t>(icon) - 1;
}

}  // namespace

// Uses the same index as icon_svg, so a name and an SVG always come from the same entry.
std::string_view icon_name(Icon icon) {
    return kIcons[icon_index(icon)].name;
}

// Line icons come back still in currentColor; icon_texture tints them before rasterising.
std::string_view icon_svg(Icon icon) {
    return kIcons[icon_index(icon)].svg;
}

// Languages index from 0, unlike icons, so kFlags must hold kLanguageCount entries in the Language
// enum's order.
std::string_view flag_svg(Language language) {
    return kFlags[static_cast<std::size_t>(language)];
}

}  // namespace moss
