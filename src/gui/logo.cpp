#include "gui/logo.h"

namespace moss {

// Each blade has its own gradient in user space, from the hub colour at the centre to the tip.
const std::string_view LOGO_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\" "
    "fill=\"none\">"
    "<defs>"
    "<linearGradient id=\"b0\" gradientUnits=\"userSpaceOnUse\" x1=\"31.4\" y1=\"32.6\" "
    "x2=\"52.61\" y2=\"11.39\">"
    "<stop offset=\"0\" stop-color=\"#059669\"/>"
    "<stop offset=\"1\" stop-color=\"#0891B2\"/>"
    "</linearGradient>"
    "<linearGradient id=\"b1\" gradientUnits=\"userSpaceOnUse\" x1=\"31.4\" y1=\"32.6\" "
    "x2=\"10.19\" y2=\"11.39\">"
    "<stop offset=\"0\" stop-color=\"#059669\"/>"
    "<stop offset=\"1\" stop-color=\"#0891B2\"/>"
    "</linearGradient>"
    "<linearGradient id=\"b2\" gradientUnits=\"userSpaceOnUse\" x1=\"31.4\" y1=\"32.6\" "
    "x2=\"10.19\" y2=\"53.81\">"
    "<stop offset=\"0\" stop-color=\"#059669\"/>"
    "<stop offset=\"1\" stop-color=\"#0891B2\"/>"
    "</linearGradient>"
    "<linearGradient id=\"b3\" gradientUnits=\"userSpaceOnUse\" x1=\"31.4\" y1=\"32.6\" "
    "x2=\"52.61\" y2=\"53.81\">"
    "<stop offset=\"0\" stop-color=\"#059669\"/>"
    "<stop offset=\"1\" stop-color=\"#0891B2\"/>"
    "</linearGradient>"
    "</defs>"
    "<path fill=\"url(#b0)\" d=\"M31.4 32.6C29.28 21.99 34.58 10.33 45.54 6.44L46.74 10.47L51.41 "
    "9.48C49.43 19.52 42.36 29.42 31.4 32.6Z\"/>"
    "<path fill=\"url(#b1)\" d=\"M31.4 32.6C20.79 34.72 9.13 29.42 5.24 18.46L9.27 17.26L8.28 "
    "12.59C18.32 14.57 28.22 21.64 31.4 32.6Z\"/>"
    "<path fill=\"url(#b2)\" d=\"M31.4 32.6C33.52 43.21 28.22 54.87 17.26 58.76L16.06 54.73L11.39 "
    "55.72C13.37 45.68 20.44 35.78 31.4 32.6Z\"/>"
    "<path fill=\"url(#b3)\" d=\"M31.4 32.6C42.01 30.48 53.67 35.78 57.56 46.74L53.53 47.94L54.52 "
    "52.61C44.48 50.63 34.58 43.56 31.4 32.6Z\"/>"
    "<circle cx=\"31.4\" cy=\"32.6\" r=\"5.5\" fill=\"#059669\"/>"
    "</svg>";

}  // namespace moss
