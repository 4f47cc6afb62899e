/*
 * Turns the built-in SVG texts into cached textures. icon_texture and flag_texture build a key
 * from the size, density_scale and, for icons, the colour, and return the cached handle on a hit.
 * On a miss they rasterise the SVG, tinting icons first, at target_pixels with svg_to_image and
 * pass the image to the cache's loader. A handle is stored only when the upload succeeds.
 * Densities that truncate to the same hundredth share a key.
 */
#include "gui/icons.h"

#include <cmath>
#include <cstdio>

#include "platform/gui/svg_raster.h"

namespace moss {

namespace {

std::uint32_t saturate_u32(float value) {
    // Written as !(value > 0) so NaN maps to 0 as well as negatives.
    if (!(value > 0.0f)) {
        return 0;
    }
    // 4294967296 is 2^32, the first float past the 32-bit range; returning early keeps the cast in
    // range.
    if (value >= 4294967296.0f) {
        return UINT32_MAX;
    }
    return static_cast<std::uint32_t>(value);
}

std::size_t mix(std::size_t seed, std::size_t value) {
    // Folds a value into the running seed; the shifted seed terms make the result depend on the
    // order in which fields are mixed.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is never
    // matched again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::uint32_t density_scale(float pixels_per_point) {
    return saturate_u32(std::trunc(100.0f * pixels_per_point));
}

std::uint32_t target_pixels(float pixels_per_point, std::uint32_t points) {
    return saturate_u32(std::ceil(pixels_per_point * static_cast<float>(points)));
}

std::string tint_svg(std::string_view svg, Color32 color) {
    char hex[8];
    // Alpha is dropped because #rrggbb has none; colours differing only in alpha tint alike but
    // still get separate cache entries.
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", color.r, color.g, color.b);
    std::string text(svg);
    replace_all(text, "stroke=\"currentColor\"", std::string("stroke=\"") + hex + "\"");
    replace_all(text, "fill=\"currentColor\"", std::string("fill=\"") + hex + "\"");
    return text;
}

std::size_t IconKeyHash::operator()(const IconKey& key) const {
    std::size_t seed = key.size;
    // Packs the four colour bytes into one value, r highest.
    seed = mix(seed, (std::size_t{key.color.r} << 24) | (std::size_t{key.color.g} << 16) |
                         (std::size_t{key.color.b} << 8) | key.color.a);
    seed = mix(seed, key.scale);
    return mix(seed, static_cast<std::size_t>(key.icon));
}

std::size_t FlagKeyHash::operator()(const FlagKey& key) const {
    return mix(mix(key.size, key.scale), static_cast<std::size_t>(key.language));
}

TextureHandle icon_texture(IconCache& cache, float pixels_per_point, Icon icon, std::uint32_t size,
                           Color32 color) {
    const IconKey key{size, color, density_scale(pixels_per_point), icon};
    if (auto found = cache.textures.find(key); found != cache.textures.end()) {
        return found->second;
    }
    auto image =
        svg_to_image(tint_svg(icon_svg(icon), color), target_pixels(pixels_per_point, size));
    if (!image) {
        return nullptr;
    }
    std::string name = std::string(icon_name(icon)) + "_" + std::to_string(size) + "_" +
                       std::to_string(key.scale) + "_" + std::to_string(color.r) + "_" +
                       std::to_string(color.g);
    // The image is moved into the loader; on a failed upload nothing is cached, and the next call
    // rasterises again.
    TextureHandle texture = cache.loader(std::move(*image), std::move(name));
    if (texture) {
        cache.textures[key] = texture;
    }
    return texture;
}

TextureHandle flag_texture(FlagCache& cache, float pixels_per_point, Language language,
                           std::uint32_t size) {
    const FlagKey key{size, density_scale(pixels_per_point), language};
    if (auto found = cache.textures.find(key); found != cache.textures.end()) {
        return found->second;
    }
    // Flags are never tinted, which is why FlagKey has no colour.
    auto image = svg_to_image(flag_svg(language), target_pixels(pixels_per_point, size));
    if (!image) {
        return nullptr;
    }
    std::string name =
        "flag_" + std::string(language_fmt_debug(language)) + "_" + std::to_string(size);
    TextureHandle texture = cache.loader(std::move(*image), std::move(name));
    if (texture) {
        cache.textures[key] = texture;
    }
    return texture;
}

}  // namespace moss
