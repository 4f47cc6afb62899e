#include "gui/logo.h"

namespace moss {

// Each blade has its own gradient in user space, from the hub colour at the centre to the tip.
const std::string_view LOGO_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\" fill=\"none\">"
    "<defs>"
    "<linearGradient id=\"b0\" gradientUnits=\"userSpaceOnUse\" x1=\"31.4\" y1=\"32.6\" x2=\"52.61\" y2=\"11.39\">"
    "<stop offset=\"0\" stop-color=\"#059669\"/>"
    "<stop offset=\"1\" stop-color=\"#0891B2\"/>"
    "</linearGradient>"
    "<linearGradient id=\"b1\" gradientUnits=\"userSpaceOnUse\" x1=\"31.4\" y1=\"32.6\" x2=\"10.19\" y2=\"11.39\">"
    "<stop offset=\"0\" stop-color=\"#059669\"/>"
    "<stop offset=\"1\" stop-color=\"#0891B2\"/>"
    "</linearGradient>"
    "<linearGradient id=\"b2\" gradientUnits=\"userSpaceOnUse\" x1=\"31.4\" y1=\"32.6\" x2=\"10.19\" y2=\"53.81\">"
    "<stop offset=\"0\" stop-color=\"#059669\"/>"
    "<stop offset=\"1\" stop-color=\"#0891B2\"/>"
    "</linearGradient>"
    "<linearGradient id=\"b3\" gradientUnits=\"userSpaceOnUse\" x1=\"31.4\" y1=\"32.6\" x2=\"52.61\" y2=\"53.81\">"
    "<stop offset=\"0\" stop-color=\"#059669\"/>"
    "<stop offset=\"1\" stop-color=\"#0891B2\"/>"
    "</linearGradient>"
    "</defs>"
    "<path fill=\"url(#b0)\" d=\"M31.4 32.6C34.58 23.05 41.3 14.22 50.49 9.27L50.35 13.93L54.17 14.92C55.44 26.94 45.54 36.84 31.4 32.6Z\"/>"
    "<path fill=\"url(#b1)\" d=\"M31.4 32.6C21.85 29.42 13.02 22.7 8.07 13.51L12.73 13.65L13.72 9.83C25.74 8.56 35.64 18.46 31.4 32.6Z\"/>"
    "<path fill=\"url(#b2)\" d=\"M31.4 32.6C28.22 42.15 21.5 50.98 12.31 55.93L12.45 51.27L8.63 50.28C7.36 38.26 17.26 28.36 31.4 32.6Z\"/>"
    "<path fill=\"url(#b3)\" d=\"M31.4 32.6C40.95 35.78 49.78 42.5 54.73 51.69L50.07 51.55L49.08 55.37C37.06 56.64 27.16 46.74 31.4 32.6Z\"/>"
    "<circle cx=\"31.4\" cy=\"32.6\" r=\"5.5\" fill=\"#059669\"/>"
    "</svg>";

}  // namespace moss
