/*
 * Builds dark and light palettes from two colour tables, installs them into the toolkit's style,
 * and derives treemap colours. Palettes are filled through kFields, a table of member pointers, so
 * index i in kFields, kDark and kLight names the same colour, and Palette::at reads by that index.
 * apply_palette starts from the toolkit's stock dark or light style, overrides chosen entries and
 * records the palette, which current_palette reads back. File colours come from the category of a
 * name's extension. Cushion cells shade four corners from one base colour.
 */
#include "gui/palette.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "gui/treemap/cell_mesh.h"
#include "util/text_case.h"

namespace moss {

namespace {

using Field = Color32 Palette::*;

// This order is the colour numbering: kDark and kLight must list their values in it entry by
// entry. A shorter list still compiles, leaving null member pointers at the end.
constexpr std::array<Field, kPaletteColorCount> kFields = {
    &Palette::bg,
    &Palette::surface,
    &Palette::surface_raised,
    &Palette::surface_hover,
    &Palette::bg_deep,
    &Palette::panel,
    &Palette::panel_alt,
    &Palette::control,
    &Palette::text,
    &Palette::text_secondary,
    &Palette::text_muted,
    &Palette::border,
    &Palette::border_subtle,
    &Palette::accent,
    &Palette::accent_strong,
    &Palette::accent_bright,
    &Palette::success,
    &Palette::warning,
    &Palette::danger,
    &Palette::danger_strong,
    &Palette::blue_strong,
    &Palette::orange,
    &Palette::purple,
    &Palette::pink,
    &Palette::blue,
    &Palette::teal,
    &Palette::yellow,
    &Palette::text_faint,
};

// Entry i is the dark theme's value for kFields[i], read by Color32::hex.
constexpr std::array<std::uint32_t, kPaletteColorCount> kDark = {
    0x0F172A, 0x1E293B, 0x334155, 0x475569, 0x020617, 0x1E293B, 0x0F172A,
    0x334155, 0xF8FAFC, 0xCBD5E1, 0x94A3B8, 0x475569, 0x334155, 0x06B6D4,
    0x0891B2, 0x22D3EE, 0x22C55E, 0xF59E0B, 0xF43F5E, 0xE11D48, 0x2563EB,
    0xF97316, 0xA855F7, 0xEC4899, 0x3B82F6, 0x14B8A6, 0xFACC15, 0x94A3B8,
};

// Entry i is the light theme's value for kFields[i]; same order as kDark.
constexpr std::array<std::uint32_t, kPaletteColorCount> kLight = {
    0xF8FAFC, 0xFFFFFF, 0xF1F5F9, 0xE2E8F0, 0xF1F5F9, 0xE2E8F0, 0xF8FAFC,
    0xF1F5F9, 0x0F172A, 0x475569, 0x64748B, 0xE2E8F0, 0xF1F5F9, 0x06B6D4,
    0x0891B2, 0x06B6D4, 0x22C55E, 0xF59E0B, 0xF43F5E, 0xE11D48, 0x2563EB,
    0xF97316, 0xA855F7, 0xEC4899, 0x3B82F6, 0x14B8A6, 0xFACC15, 0x64748B,
};

struct CategoryExtensions {
    ColorCategory category;
    std::initializer_list<std::string_view> extensions;
};

// Extensions are lowercase without the dot. Categories are searched in this order, so an extension
// listed twice would go to the earlier one.
const CategoryExtensions kExtensions[] = {
    {ColorCategory::Video,
     {"mp4", "mkv", "avi", "mov", "wmv", "flv", "m4v", "mpg", "webm", "mpeg"}},
    {ColorCategory::Audio, {"mp3", "wav", "aac", "ogg", "wma", "m4a", "flac", "aiff", "opus"}},
    {ColorCategory::Image,
     {"jpg", "png", "gif", "bmp", "svg", "ico", "raw", "psd", "jpeg", "webp", "tiff", "heic",
      "heif"}},
    {ColorCategory::Document,
     {"pdf", "doc", "xls", "ppt", "odt", "ods", "odp", "txt", "rtf", "docx", "xlsx", "pptx", "epub",
      "mobi"}},
    {ColorCategory::Archive, {"zip", "rar", "tar", "bz2", "iso", "dmg", "pkg", "7z", "gz", "xz"}},
    {ColorCategory::Code,
     {"c",   "h",    "rs",   "py",   "js",   "ts",   "sh",   "kt",   "go",    "rb",
      "md",  "jsx",  "tsx",  "css",  "yml",  "xml",  "cpp",  "hpp",  "php",   "sql",
      "vue", "html", "scss", "json", "yaml", "toml", "bash", "java", "swift", "svelte"}},
    {ColorCategory::System, {"so", "dll", "sys", "log", "tmp", "lock", "dylib", "plist", "cache"}},
    {ColorCategory::Executable, {"exe", "app", "msi", "apk", "ipa", "deb", "rpm"}},
};

// Clamps, then truncates toward zero: 127.6 gives 127, -3 gives 0, 300 gives 255.
std::uint8_t clamp_cut(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

ImVec4 vec4(Color32 c) {
    return to_imgui_vec4(c);
}

}  // namespace

Palette Palette::for_theme(bool dark) {
    const auto& table = dark ? kDark : kLight;
    Palette palette;
    for (std::size_t i = 0; i < kPaletteColorCount; ++i) {
        palette.*kFields[i] = Color32::hex(table[i]);
    }
    // `light` is set here rather than taken from the table.
    palette.light = !dark;
    return palette;
}

Color32 Palette::at(std::size_t index) const {
    // The assert only runs in builds without NDEBUG.
    assert(index < kPaletteColorCount && "Palette colours are numbered 0 to 27");
    return this->*kFields[index];
}

Palette current_palette(const InstalledPalette& installed) {
    // Before any apply_palette, callers get the dark palette.
    return installed.palette.value_or(Palette::for_theme(true));
}

void apply_palette(const Palette& palette, bool dark, ImGuiStyle& style,
                   InstalledPalette& installed) {
    // Works on a copy, because StyleColorsDark or StyleColorsLight resets the colours. Entries not
    // set below keep the stock theme's values, and `style` changes in one assignment.
    ImGuiStyle next = style;
    if (dark) {
        ImGui::StyleColorsDark(&next);
    } else {
        ImGui::StyleColorsLight(&next);
    }
    ImVec4* c = next.Colors;
    // The toolkit has one text colour for every widget state; primary text serves them all.
    c[ImGuiCol_Text] = vec4(palette.text);
    c[ImGuiCol_WindowBg] = vec4(palette.bg);
    // Transparent, so child windows show their parent's background.
    c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = vec4(palette.surface);
    c[ImGuiCol_FrameBg] = vec4(palette.surface);
    c[ImGuiCol_FrameBgHovered] = vec4(palette.surface_raised);
    c[ImGuiCol_FrameBgActive] = vec4(palette.surface_hover);
    c[ImGuiCol_Button] = vec4(palette.surface);
    c[ImGuiCol_ButtonHovered] = vec4(palette.surface_raised);
    c[ImGuiCol_ButtonActive] = vec4(palette.surface_hover);
    c[ImGuiCol_HeaderHovered] = vec4(palette.surface_raised);
    c[ImGuiCol_HeaderActive] = vec4(palette.surface_hover);
    c[ImGuiCol_Header] = vec4(palette.accent);
    c[ImGuiCol_TextSelectedBg] = vec4(palette.accent);
    // Every focused control gets the same mark of our own (keyboard_nav.h); the toolkit's frame,
    // which only some of its own widgets draw, stays unseen.
    c[ImGuiCol_NavHighlight] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_TableRowBgAlt] = vec4(palette.surface_raised);
    c[ImGuiCol_Border] = vec4(palette.border);
    next.WindowBorderSize = 1.0f;
    next.PopupBorderSize = 1.0f;
    style = next;
    // Recorded so current_palette returns this palette from now on.
    installed.palette = palette;
}

Color32 lerp_color(Color32 a, Color32 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto channel = [t](std::uint8_t from, std::uint8_t to) {
        // Each colour channel moves linearly and truncates: from 0 to 255 at t 0.5 gives 127.5, so
        // 127.
        return clamp_cut(static_cast<float>(from) +
                         (static_cast<float>(to) - static_cast<float>(from)) * t);
    };
    // Alpha heads toward 255 rather than b's alpha, so t 1 is always opaque: a.a 0 at t 0.5 gives
    // 127.
    const std::uint8_t alpha = clamp_cut(static_cast<float>(a.a) + (255.0f - a.a) * t);
    return Color32::from_rgba_unmultiplied(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b),
                                           alpha);
}

Color32 color_category_color(ColorCategory category) {
    switch (category) {
        case ColorCategory::Video:
            return Color32::hex(0xA855F7);
        case ColorCategory::Audio:
            return Color32::hex(0xEC4899);
        case ColorCategory::Image:
            return Color32::hex(0xF97316);
        case ColorCategory::Document:
            return Color32::hex(0x3B82F6);
        case ColorCategory::Archive:
            return Color32::hex(0x14B8A6);
        case ColorCategory::Code:
            return Color32::hex(0xFACC15);
        case ColorCategory::System:
            return Color32::hex(0x6366F1);
        case ColorCategory::Executable:
            return Color32::hex(0xEF4444);
        case ColorCategory::Directory:
            return Color32::hex(0xF59E0B);
        case ColorCategory::Other:
            break;
    }
    // Other, and any value not listed, get this colour.
    return Color32::hex(0x84CC16);
}

ColorCategory file_color_category(std::string_view name, bool is_folder) {
    if (is_folder) {
        return ColorCategory::Directory;
    }
    // The last dot decides: "archive.tar.gz" gives "gz", so Archive. With no dot the whole name is
    // tested, so a file named "log" is System. "file." gives an empty extension, so Other.
    const std::size_t dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? name : name.substr(dot + 1);
    if (extension.empty()) {
        return ColorCategory::Other;
    }
    // Lowered so that "JPG" matches "jpg".
    const std::string lowered = lower_case(extension);
    for (const CategoryExtensions& entry : kExtensions) {
        for (std::string_view candidate : entry.extensions) {
            if (candidate == lowered) {
                return entry.category;
            }
        }
    }
    return ColorCategory::Other;
}

CushionColors cushion_colors(Color32 base) {
    auto per_channel = [](Color32 c, auto&& f) {
        // Alpha is always 255, whatever the base's alpha.
        return Color32{clamp_cut(f(c.r)), clamp_cut(f(c.g)), clamp_cut(f(c.b)), 255};
    };
    auto cut = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    CushionColors colors;
    // Top left moves a quarter of the way to white, bottom right and outline darken. With channel
    // 100: 100 + 155 * 0.25 = 138.75, cut to 138; 100 * 0.825 = 82.5, cut to 82; outline 80.
    colors.top_left =
        per_channel(base, [&](std::uint8_t c) { return cut(c + (255.0f - c) * 0.25f); });
    colors.bottom_right = per_channel(base, [&](std::uint8_t c) { return cut(c * 0.825f); });
    colors.outline = per_channel(base, [&](std::uint8_t c) { return cut(c * 0.8f); });
    const Color32 tl = colors.top_left;
    const Color32 br = colors.bottom_right;
    auto mean = [&](std::uint8_t from, std::uint8_t to) {
        return clamp_cut(cut(static_cast<float>(from) +
                             (static_cast<float>(to) - static_cast<float>(from)) * 0.5f));
    };
    // The remaining corners are midpoints: top right (138 + 100) / 2 = 119, bottom left 100 + (82
    // - 100) * 0.5 = 91.
    colors.top_right = Color32{mean(tl.r, base.r), mean(tl.g, base.g), mean(tl.b, base.b), 255};
    colors.bottom_left = Color32{mean(base.r, br.r), mean(base.g, br.g), mean(base.b, br.b), 255};
    return colors;
}

void paint_cushion_rect(ImDrawList* painter, ImVec2 min, ImVec2 max, Color32 base) {
    const float width = max.x - min.x;
    const float height = max.y - min.y;
    // Cells under 20 points on either side get a flat rounded fill with no shading or outline.
    if (width < 20.0f || height < 20.0f) {
        add_rounded_fill(*painter, min, max, to_imgui(base), 2.0f);
        return;
    }
    const CushionColors colors = cushion_colors(base);
    // The font texture's white pixel lets the vertex colours show unchanged.
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    painter->PrimReserve(6, 4);
    // Taken before any vertex is written, because PrimWriteVtx advances _VtxCurrentIdx.
    const ImDrawIdx first = static_cast<ImDrawIdx>(painter->_VtxCurrentIdx);
    painter->PrimWriteVtx(min, uv, to_imgui(colors.top_left));
    painter->PrimWriteVtx(ImVec2(max.x, min.y), uv, to_imgui(colors.top_right));
    painter->PrimWriteVtx(max, uv, to_imgui(colors.bottom_right));
    painter->PrimWriteVtx(ImVec2(min.x, max.y), uv, to_imgui(colors.bottom_left));
    // Two triangles split along the top-left to bottom-right diagonal, with the four colours
    // blended across each.
    const ImDrawIdx order[6] = {0, 1, 2, 0, 2, 3};
    for (ImDrawIdx i : order) {
        painter->PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
    }
    // The toolkit strokes on the edge; half a point inward keeps the line inside the cell.
    painter->AddRect(ImVec2(min.x + 0.5f, min.y + 0.5f), ImVec2(max.x - 0.5f, max.y - 0.5f),
                     to_imgui(colors.outline), 2.0f, 0, 1.0f);
}

}  // namespace moss
