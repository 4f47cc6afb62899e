// The built-in line icons and language flags, rasterised on demand into cached textures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gui/color.h"
#include "gui/texture.h"
#include "i18n/language.h"

namespace moss {

enum class Icon : std::uint8_t {
    Check = 1,
    ChevronDown,
    ChevronLeft,
    ChevronRight,
    ChevronUp,
    Circle,
    Clock,
    Copy,
    Edit,
    ExternalLink,
    File,
    FolderOpen,
    Folder,
    History,
    Loader,
    Monitor,
    Moon,
    Plus,
    RefreshCw,
    Search,
    Settings,
    Sun,
    Trash,
    X,
    RadioInactive,
    RadioHover,
    RadioActive,
};

inline constexpr std::size_t kIconCount = 27;

// Name used in texture names ("check", "chevron-down", ...).
std::string_view icon_name(Icon icon);

// The icon's SVG text; line icons draw in "currentColor".
std::string_view icon_svg(Icon icon);

// The language's flag as SVG text (3:2, 300 × 200).
std::string_view flag_svg(Language language);

// Integer part of 100 × pixels per point, saturated to the 32-bit range.
std::uint32_t density_scale(float pixels_per_point);

// Ceiling of pixels per point × points, saturated to the 32-bit range.
std::uint32_t target_pixels(float pixels_per_point, std::uint32_t points);

// The SVG text with every stroke and fill of "currentColor" set to the colour as #rrggbb.
std::string tint_svg(std::string_view svg, Color32 color);

struct IconKey {
    std::uint32_t size = 0;
    Color32 color;
    std::uint32_t scale = 0;
    Icon icon = Icon::Check;
    friend bool operator==(const IconKey&, const IconKey&) = default;
};

struct IconKeyHash {
    std::size_t operator()(const IconKey& key) const;
};

struct FlagKey {
    std::uint32_t size = 0;
    std::uint32_t scale = 0;
    Language language = Language::English;
    friend bool operator==(const FlagKey&, const FlagKey&) = default;
};

struct FlagKeyHash {
    std::size_t operator()(const FlagKey& key) const;
};

// A texture cache that owns its textures and knows how to upload new ones.
template <class Key, class Hash>
struct TextureCache {
    explicit TextureCache(TextureLoader loader) : loader(std::move(loader)) {}
    TextureLoader loader;
    std::unordered_map<Key, TextureHandle, Hash> textures;

    // Drops every entry; a texture is released once no caller holds it any more.
    void clear() { textures.clear(); }
};

using IconCache = TextureCache<IconKey, IconKeyHash>;
using FlagCache = TextureCache<FlagKey, FlagKeyHash>;

// The icon at `size` points in `color`, rasterised once per key. Null when it cannot be made;
// nothing is cached then, so the next call tries again.
TextureHandle icon_texture(IconCache& cache, float pixels_per_point, Icon icon, std::uint32_t size,
                           Color32 color);

// The language's flag at `size` points (its longer side), rasterised once per key.
TextureHandle flag_texture(FlagCache& cache, float pixels_per_point, Language language,
                           std::uint32_t size);

}  // namespace moss
