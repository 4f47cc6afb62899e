/*
 * Draws the history message area in two passes over the same three parts (heading, text, note).
 * The first pass measures each non-empty part wrapped to the card width less padding and sums the
 * box height. It then reserves one item that tall, indented like a card, and paints a card frame
 * with a danger border. The second pass paints the parts top to bottom with the stored heights, so
 * the painted lines match the measured box.
 */
#include <cfloat>

#include "gui/history_panel/history_card.h"
#include "gui/history_panel/history_panel.h"
#include "gui/mod.h"
#include "gui/widgets/painting.h"
#include "util/utf8.h"

namespace moss {
namespace {

constexpr float kPadding = 12.0f;
constexpr float kGap = 6.0f;
constexpr float kHeadingSize = 14.0f;
constexpr float kTextSize = 12.0f;

// The height is filled in by the measuring pass and read again when painting.
struct WrappedText {
    const ImFont* font;
    float size;
    std::string text;
    Color32 color;
    float height = 0.0f;
};

}  // namespace

void history_notice_box(const App& app, const Frame& frame, const HistoryNotice& notice,
                        float width) {
    const Palette palette = current_palette(app.installed_palette);
    const FontSet& fonts = frame_fonts(frame);
    // The wrap width leaves kPadding on each side, the same inset the painting uses.
    const float wrap = width - 2 * kPadding;
    // A name in the reason may hold line breaks; the box's lines are its own.
    WrappedText parts[] = {
        {font_at(fonts, kHeadingSize, true), kHeadingSize, notice.heading, palette.danger},
        {font_at(fonts, kTextSize), kTextSize, without_controls(notice.text), palette.text},
        {font_at(fonts, kTextSize), kTextSize, notice.note, palette.text_secondary},
    };
    // Example: heading 20 and text 30 with no note give 12 + 26 + 36 = 74, then 80 once the last
    // gap becomes bottom padding.
    float height = kPadding;
    for (WrappedText& part : parts) {
        if (part.text.empty()) {
            continue;
        }
        part.height = part.font
                          ->CalcTextSizeA(part.size, FLT_MAX, wrap, part.text.data(),
                                          part.text.data() + part.text.size())
                          .y;
        height += part.height + kGap;
    }
    // The gap added after the last part is swapped for the bottom padding.
    height += kPadding - kGap;

    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + kHistoryCardIndent);
    // The box's size is laid out as an item so the scroll area accounts for its height, and its
    // rect places the painting.
    ImGui::Dummy(ImVec2(width, height));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    paint_history_card_frame(painter, min, max, palette, palette.danger);
    float y = min.y + kPadding;
    for (const WrappedText& part : parts) {
        if (part.text.empty()) {
            continue;
        }
        painter->AddText(part.font, part.size, ImVec2(min.x + kPadding, y), to_imgui(part.color),
                         part.text.data(), part.text.data() + part.text.size(), wrap);
        // Skipped parts do not advance y, so empty parts leave no blank line.
        y += part.height + kGap;
    }
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
}

}  // namespace moss
