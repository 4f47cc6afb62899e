/*
 * Rasterises SVG text through librsvg onto a cairo image surface and converts between cairo's
 * packed ARGB words and RGBA bytes. The size of a drawing comes from its declared width and height
 * or its view box; svg_pixel_size fixes the pixel size, and svg_to_image recomputes the same
 * factor so that the drawing fills exactly that size. svg_to_square_icon scales into a fixed
 * square, and write_png runs the byte conversion the other way.
 */
#include "platform/gui/svg_raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace moss {

namespace {

// Upper bound on each side in pixels; anything wider makes svg_pixel_size give nothing.
constexpr std::uint32_t kMaxWidth = 536'870'911;

struct GObjectUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, GObjectUnref>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDestroy>;

HandlePtr parse(std::string_view svg) {
    GError* error = nullptr;
    // A parse failure gives a null handle, which callers test; the error text is dropped.
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    return HandlePtr(handle);
}

// The drawing's declared width and height; the view box stands in when they are missing.
std::optional<std::pair<double, double>> declared_size(RsvgHandle* handle) {
    double width = 0;
    double height = 0;
    // Fails when the declared size cannot be resolved to pixels or is missing; the view box is
    // then used.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        return std::make_pair(width, height);
    }
    gboolean has_viewbox = FALSE;
    RsvgRectangle viewbox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &has_viewbox,
                                         &viewbox);
    if (has_viewbox) {
        return std::make_pair(viewbox.width, viewbox.height);
    }
    return std::nullopt;
}

// Renders the whole document scaled by `scale` into a transparent surface.
std::optional<RgbaImage> render(RsvgHandle* handle, double doc_width, double doc_height,
                                double scale, std::uint32_t width, std::uint32_t height) {
    // Fresh image surfaces start fully transparent, so whatever the document leaves undrawn stays
    // clear.
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                  static_cast<int>(height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    CairoPtr cr(cairo_create(surface.get()));
    // Scaling first lets the viewport stay in document units: a 200-unit width at scale 0.25
    // covers 50 pixels.
    cairo_scale(cr.get(), scale, scale);
    const RsvgRectangle viewport{0, 0, doc_width, doc_height};
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr.get(), &viewport, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    if (!ok) {
        return std::nullopt;
    }
    // Flush before reading the surface's memory directly, so every drawing operation has reached
    // it.
    cairo_surface_flush(surface.get());

    // Cairo keeps native-endian 0xAARRGGBB words; the image wants R, G, B, A bytes.
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, row + x * 4, 4);
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = static_cast<std::uint8_t>(word >> 16);
            out[1] = static_cast<std::uint8_t>(word >> 8);
            out[2] = static_cast<std::uint8_t>(word);
            // Cairo's ARGB32 is premultiplied, so these bytes are premultiplied RGBA as well.
            out[3] = static_cast<std::uint8_t>(word >> 24);
        }
    }
    return image;
}

}  // namespace

std::optional<PixelSize> svg_pixel_size(float width, float height, std::uint32_t target) {
    // fmax ignores a NaN height, and a NaN width hands the choice to height; the longer side gets
    // the target.
    const float longer = std::isnan(width) ? height : std::fmax(width, height);
    const float factor = static_cast<float>(target) / longer;
    // For example 400 by 30 at target 100: factor 0.25, giving 100 by 7.5, and the height rounds
    // up to 8.
    const float w = std::ceil(width * factor);
    const float h = std::ceil(height * factor);
    // Written negated so that NaN, zero and negative sizes fail the test too.
    if (!(w >= 1.0f) || !(h >= 1.0f) || w > static_cast<float>(kMaxWidth) ||
        h > static_cast<float>(kMaxWidth)) {
        return std::nullopt;
    }
    return PixelSize{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

std::optional<RgbaImage> svg_to_image(std::string_view svg, std::uint32_t target) {
    HandlePtr handle = parse(svg);
    if (!handle) {
        return std::nullopt;
    }
    const auto size = declared_size(handle.get());
    if (!size) {
        return std::nullopt;
    }
    const float width = static_cast<float>(size->first);
    const float height = static_cast<float>(size->second);
    const auto pixels = svg_pixel_size(width, height, target);
    if (!pixels) {
        return std::nullopt;
    }
    // Repeats svg_pixel_size's arithmetic so that the scale used to draw matches the size it
    // returned.
    const float longer = std::isnan(width) ? height : std::fmax(width, height);
    const float factor = static_cast<float>(target) / longer;
    return render(handle.get(), size->first, size->second, factor, pixels->width, pixels->height);
}

std::optional<RgbaImage> svg_to_square_icon(std::string_view svg, std::uint32_t side) {
    HandlePtr handle = parse(svg);
    if (!handle || side == 0) {
        return std::nullopt;
    }
    const auto size = declared_size(handle.get());
    // The negated test also rejects NaN and a zero size, which would make the scale below
    // infinite.
    if (!size || !(std::fmax(size->first, size->second) > 0)) {
        return std::nullopt;
    }
    // No centring: a 200 by 100 drawing at side 64 is drawn at scale 0.32 and fills the top 64 by
    // 32, the rest left transparent.
    const double scale = side / std::fmax(size->first, size->second);
    return render(handle.get(), size->first, size->second, scale, side, side);
}

bool write_png(const RgbaImage& premultiplied, const char* path) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                  static_cast<int>(premultiplied.width),
                                                  static_cast<int>(premultiplied.height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    // Flush before writing into the surface's memory directly, then mark it dirty afterwards so
    // cairo reads the new bytes when encoding.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (std::uint32_t y = 0; y < premultiplied.height; ++y) {
        for (std::uint32_t x = 0; x < premultiplied.width; ++x) {
            const std::uint8_t* in =
                &premultiplied.pixels[(static_cast<std::size_t>(y) * premultiplied.width + x) * 4];
            // Packs R, G, B, A back into the native-endian 0xAARRGGBB word that render unpacked.
            const std::uint32_t word = (std::uint32_t{in[3]} << 24) | (std::uint32_t{in[0]} << 16) |
                                       (std::uint32_t{in[1]} << 8) | in[2];
            std::memcpy(data + static_cast<std::size_t>(y) * stride + x * 4, &word, 4);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace moss
