/*
 * Builds the two hover tooltips of the treemap inside the toolkit's current tooltip window: one
 * for a file or folder node, and one for a folder's Other block. Both push a wrap width first
 * (begin) and pop it last (end), so every line drawn between them wraps at max_width. Lines go
 * through text_line, which pushes a text colour only when one is given, or through icon_line,
 * which draws text with an icon at the cursor and then reserves its measured size. Each localised
 * label is joined to its value by a single space.
 */
#include "gui/treemap/treemap_tooltip.h"

#include <imgui.h>

#include "gui/color.h"
#include "gui/emoji_text.h"
#include "gui/treemap/treemap_paint.h"
#include "util/format.h"

namespace moss {
namespace {

// These have the same values as kPendingMarker and kErrorMarker. The kind colour is also used for
// the expand hint.
constexpr Color32 kKindColor = Color32::hex(0x64748B);
constexpr Color32 kDiskColor = Color32::hex(0x22D3EE);
constexpr Color32 kErrorColor = Color32::hex(0xF43F5E);

std::string two_parts(std::string_view a, std::string_view b) {
    std::string s(a);
    s += ' ';
    s += b;
    return s;
}

// The colour is pushed and popped only when one is given, so the style stack stays balanced.
// Without a colour, the current text colour applies.
void text_line(std::string_view text, std::optional<Color32> color = std::nullopt) {
    if (color) {
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(*color));
    }
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    if (color) {
        ImGui::PopStyleColor();
    }
}

// A line that may start with a folder or file emoji, drawn as its icon.
void icon_line(const TooltipContext& c, ImFont* font, float size, Color32 color,
               std::string_view text) {
    // Drawing straight into the window's draw list leaves the layout cursor where it was. The
    // Dummy of the same measured size is what moves the next line below this one.
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    draw_text_with_icon(ImGui::GetWindowDrawList(), pos, font, size, color, text, c.icons,
                        c.pixels_per_point);
    ImGui::Dummy(text_with_icon_size(font, size, text));
}

void begin(float max_width) {
    // The wrap position is in window-local x, and it holds for every line until end() pops it.
    ImGui::PushTextWrapPos(max_width);
}

void end() {
    ImGui::PopTextWrapPos();
}

}  // namespace

void treemap_node_tooltip(const TooltipContext& c, float max_width, bool is_folder,
                          std::string_view name, std::uint64_t size, std::uint64_t disk_size,
                          std::uint64_t file_count, std::uint64_t folder_count,
                          NodeState::Kind state, std::string_view error_message) {
    begin(max_width);
    const Translations& t = c.texts;
    icon_line(c, font_at(c.fonts, 14.0f), 14.0f, kKindColor,
              t.text(is_folder ? Slot::kind_folder : Slot::kind_file));
    // The name is bold at the default size, while the kind line above uses 14 px.
    ImGui::PushFont(font_at(c.fonts, kDefaultFontSize, true));
    text_line(name);
    ImGui::PopFont();
    ImGui::Dummy(ImVec2(0, 4));
    text_line(two_parts(t.text(Slot::size_on_disk_label), format_size(disk_size)), kDiskColor);
    text_line(two_parts(t.text(Slot::size_label), format_size(size)));
    if (is_folder) {
        ImGui::Dummy(ImVec2(0, 4));
        text_line(two_parts(t.text(Slot::files_label), std::to_string(file_count)));
        text_line(two_parts(t.text(Slot::folders_label), std::to_string(folder_count)));
    }
    // Only the Pending and Error states add a coloured status line; any other state adds nothing.
    if (state == NodeState::Kind::Pending) {
        text_line(t.text(Slot::status_scanning), kPendingMarker);
    } else if (state == NodeState::Kind::Error) {
        std::string line(t.text(Slot::error_message));
        // Every "{}" in the translated template is replaced by the message. The search resumes
        // past the inserted text, so a "{}" inside the message itself is left alone. For example,
        // "Error: {}" with "denied" becomes "Error: denied".
        for (std::size_t at = line.find("{}"); at != std::string::npos;
             at = line.find("{}", at + error_message.size())) {
            line.replace(at, 2, error_message);
        }
        text_line(line, kErrorColor);
    }
    end();
}

void other_block_tooltip(const TooltipContext& c, float max_width, std::uint64_t folded_count,
                         std::uint64_t folded_size) {
    begin(max_width);
    const Translations& t = c.texts;
    // The first line is the folder kind label, then the count and the files label in parentheses;
    // a count of 37 gives "<folder> (37 <files>)".
    std::string first(t.text(Slot::kind_folder));
    first += " (";
    first += std::to_string(folded_count);
    first += ' ';
    first += t.text(Slot::files_label);
    first += ')';
    ImFont* bold = font_at(c.fonts, kDefaultFontSize, true);
    const ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    // The style's text colour is converted from 0–1 floats to bytes by truncation (1.0 becomes
    // 255), so this line matches ordinary tooltip text.
    const Color32 text_color = Color32::from_rgba_unmultiplied(
        static_cast<std::uint8_t>(text.x * 255.0f), static_cast<std::uint8_t>(text.y * 255.0f),
        static_cast<std::uint8_t>(text.z * 255.0f), static_cast<std::uint8_t>(text.w * 255.0f));
    icon_line(c, bold, kDefaultFontSize, text_color, first);
    text_line(two_parts(t.text(Slot::size_label), format_size(folded_size)));
    text_line(t.text(Slot::click_to_expand), kKindColor);
    end();
}

}  // namespace moss
