/*
 * Fills the two tooltips with toolkit text calls: the chart segment's kind, name, sizes and
 * counts, and a legend row's name, size, share and hint. Small helpers push a font and text colour
 * around each line and pop them in reverse order. The caller opens and closes the tooltip window.
 * Labelled values are built from translated label texts through fill_placeholder. The segment
 * tooltip sets its wrap width at the start and restores it at the end.
 */
#include "gui/sunburst/sunburst_tooltips.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <imgui.h>

#include "gui/emoji_text.h"
#include "util/format.h"

namespace moss {

namespace {

constexpr Color32 kKindColor = Color32::hex(0x64748B);
constexpr Color32 kDiskSizeColor = Color32::hex(0x22D3EE);

// One label; wrapped at the wrap position pushed by the caller when `wrap`, else on one line.
void text_line(ImFont* font, std::string_view text, std::optional<Color32> color,
               bool wrap = true) {
    // A null font keeps the current one; every push is matched by a pop below in reverse order, so
    // the toolkit's stacks stay balanced.
    if (font != nullptr) {
        ImGui::PushFont(font);
    }
    if (color) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(*color));
    }
    if (wrap) {
        // "%.*s" with an explicit length prints the view's bytes without a terminator, and any '%'
        // in a name is not read as a format.
        ImGui::TextWrapped("%.*s", static_cast<int>(text.size()), text.data());
    } else {
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
    }
    if (color) {
        ImGui::PopStyleColor();
    }
    if (font != nullptr) {
        ImGui::PopFont();
    }
}

// The label goes into the first placeholder, then the value into the one that is left: "Size:" and
// "12 MB" give "Size: 12 MB".
std::string labelled(std::string_view label, std::string_view value) {
    return fill_placeholder(fill_placeholder("{} {}", label), value);
}

// The kind line: the emoji of the text drawn as its icon, then the rest of the text.
void kind_line(const TooltipContext& context, std::string_view text) {
    const float size = 14.0f;
    const LeadingIcon split = split_leading_emoji(text);
    if (split.icon) {
        const TextureHandle texture =
            icon_texture(context.icons, context.pixels_per_point, *split.icon,
                         static_cast<std::uint32_t>(size), kKindColor);
        if (texture) {
            ImGui::Image(texture->id(), ImVec2(size, size));
        } else {
            // An empty box of the same size keeps the text in place when no texture is available.
            ImGui::Dummy(ImVec2(size, size));
        }
        ImGui::SameLine(0.0f, 4.0f);
    }
    text_line(font_at(context.fonts, size), split.rest, kKindColor);
}

}  // namespace

std::string percent_text(float percent) {
    char buffer[64];
    // One decimal and a percent sign: 12.345 becomes "12.3%".
    std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<double>(percent));
    return buffer;
}

void segment_tooltip(const TooltipContext& context, float max_width, bool is_dir,
                     std::string_view name, std::uint64_t disk_size, std::uint64_t size,
                     std::uint64_t file_count, std::uint64_t dir_count) {
    // The wrap position is measured from the current cursor; fmax turns a zero, negative or NaN
    // width into 1.
    const float wrap = ImGui::GetCursorPosX() + std::fmax(max_width, 1.0f);
    ImGui::PushTextWrapPos(wrap);
    kind_line(context, context.texts.text(is_dir ? Slot::kind_folder : Slot::kind_file));
    text_line(font_at(context.fonts, kDefaultFontSize, true), name, std::nullopt);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    text_line(nullptr,
              labelled(context.texts.text(Slot::size_on_disk_label), format_size(disk_size)),
              kDiskSizeColor);
    text_line(nullptr, labelled(context.texts.text(Slot::size_label), format_size(size)),
              std::nullopt);
    // The file and folder counts are shown only for folders.
    if (is_dir) {
        ImGui::Dummy(ImVec2(0.0f, 4.0f));
        text_line(nullptr,
                  labelled(context.texts.text(Slot::files_label), std::to_string(file_count)),
                  std::nullopt);
        text_line(nullptr,
                  labelled(context.texts.text(Slot::folders_label), std::to_string(dir_count)),
                  std::nullopt);
    }
    // Restores the wrap position pushed at the start.
    ImGui::PopTextWrapPos();
}

void legend_row_tooltip(const TooltipContext& context, const LegendEntry& entry) {
    // Legend row lines are not wrapped.
    text_line(font_at(context.fonts, kDefaultFontSize, true), entry.name, std::nullopt, false);
    const std::string line = format_size(entry.size) + " (" + percent_text(entry.percent) + ")";
    text_line(nullptr, line, std::nullopt, false);
    if (entry.is_dir) {
        text_line(font_at(context.fonts, 12.0f), kLegendRowHint, kKindColor, false);
    }
}

}  // namespace moss
