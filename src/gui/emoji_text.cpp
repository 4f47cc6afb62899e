/*
 * Lets labels that start with the folder or file emoji show an icon from the icon cache in place
 * of the glyph. Both measuring and drawing go through split_leading_emoji, so the measured width
 * matches the drawn one. The icon takes a square the size of the font, ahead of the rest of the
 * text.
 */
#include "gui/emoji_text.h"

#include <cmath>

namespace moss {

namespace {

constexpr std::string_view kFolderEmoji = "\xF0\x9F\x93\x81";    // U+1F4C1
constexpr std::string_view kFileEmoji = "\xF0\x9F\x93\x84";      // U+1F4C4
constexpr std::string_view kVariationSelector = "\xEF\xB8\x8F";  // U+FE0F

}  // namespace

LeadingIcon split_leading_emoji(std::string_view text) {
    // Without either emoji, `rest` is the whole text and `icon` stays empty.
    LeadingIcon result{std::nullopt, text};
    if (text.starts_with(kFolderEmoji)) {
        result.icon = Icon::Folder;
    } else if (text.starts_with(kFileEmoji)) {
        result.icon = Icon::File;
    } else {
        return result;
    }
    // Both emoji take four bytes in UTF-8, so skipping 4 removes either one.
    result.rest = text.substr(4);
    if (result.rest.starts_with(kVariationSelector)) {
        result.rest.remove_prefix(kVariationSelector.size());
    }
    return result;
}

ImVec2 text_with_icon_size(ImFont* font, float size, std::string_view text) {
    const LeadingIcon split = split_leading_emoji(text);
    const ImVec2 rest = font->CalcTextSizeA(size, FLT_MAX, 0.0f, split.rest.data(),
                                            split.rest.data() + split.rest.size());
    // The height is at least `size`, so an icon with no text still measures a square. At size 13
    // with a rest 40 wide, the result is 53 × 13.
    return ImVec2(rest.x + (split.icon ? size : 0.0f), std::max(rest.y, size));
}

void draw_text_with_icon(ImDrawList* painter, ImVec2 pos, ImFont* font, float size, Color32 color,
                         std::string_view text, IconCache& icons, float pixels_per_point) {
    const LeadingIcon split = split_leading_emoji(text);
    if (split.icon) {
        // The icon is tinted with the opaque colour; the alpha goes on the drawn image.
        const ImU32 straight = to_imgui(color);
        const Color32 opaque{static_cast<std::uint8_t>(straight >> IM_COL32_R_SHIFT),
                             static_cast<std::uint8_t>(straight >> IM_COL32_G_SHIFT),
                             static_cast<std::uint8_t>(straight >> IM_COL32_B_SHIFT), 255};
        const TextureHandle texture =
            icon_texture(icons, pixels_per_point, *split.icon,
                         static_cast<std::uint32_t>(std::ceil(size)), opaque);
        // With no texture, no icon is drawn, but the text still moves right by `size`, keeping the
        // width that was measured.
        if (texture) {
            painter->AddImage(texture->id(), pos, ImVec2(pos.x + size, pos.y + size), ImVec2(0, 0),
                              ImVec2(1, 1), IM_COL32(255, 255, 255, color.a));
        }
        pos.x += size;
    }
    painter->AddText(font, size, pos, to_imgui(color), split.rest.data(),
                     split.rest.data() + split.rest.size());
}

}  // namespace moss
