#include "gui/status_bar/status_bar.h"

#include <array>
#include <cmath>
#include <string>

#include <imgui_internal.h>

#include "gui/mod.h"
#include "gui/palette.h"
#include "gui/status_bar/status_row.h"
#include "gui/status_bar/status_texts.h"
#include "gui/views.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/tooltip.h"
#include "gui/widgets/value_pill.h"

namespace moss {
namespace {

constexpr float kFontSize = 12.0f;
constexpr float kSpace = 12.0f;
constexpr float kPi = 3.14159265358979f;

// Places items left to right on one line, each centred on the row's middle.
class RowCursor {
  public:
    RowCursor(ImVec2 min, float height) : x_(min.x), middle_(min.y + height / 2) {}

    // Moves the layout cursor to where an item of `height` starts.
    void place(float height) { ImGui::SetCursorScreenPos(ImVec2(x_, middle_ - height / 2)); }
    // After an item: continue right of it with the normal item spacing.
    void advance() { x_ = ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x; }
    void space(float width) { x_ += width; }
    float x() const { return x_; }
    float middle() const { return middle_; }

  private:
    float x_;
    float middle_;
};

void label(RowCursor& cursor, const FontSet& fonts, Color32 color, std::string_view text) {
    cursor.place(font_at(fonts, kFontSize)->FontSize * font_at(fonts, kFontSize)->Scale);
    colored_label(fonts, kFontSize, color, text);
    cursor.advance();
}

void separator(RowCursor& cursor, const StatusBarContext& context) {
    label(cursor, *context.frame.fonts, context.colors.border, "|");
}

// Space 12, separator, space 12.
void spaced_separator(RowCursor& cursor, const StatusBarContext& context) {
    cursor.space(kSpace);
    separator(cursor, context);
    cursor.space(kSpace);
}

void paint_spinner(ImDrawList* painter, ImVec2 centre, Color32 color, double time) {
    std::array<ImVec2, 32> points;
    const float start = 4.0f * static_cast<float>(time);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float angle = start + static_cast<float>(i) * (3.0f * kPi / 2.0f) / 31.0f;
        points[i] = ImVec2(centre.x + 7.0f * std::cos(angle), centre.y + 7.0f * std::sin(angle));
    }
    painter->AddPolyline(points.data(), static_cast<int>(points.size()), to_imgui(color),
                         ImDrawFlags_None, 2.0f);
}

void paint_check(ImDrawList* painter, ImVec2 centre, Color32 color) {
    const ImVec2 points[] = {ImVec2(centre.x - 3.6f, centre.y),
                             ImVec2(centre.x - 0.6f, centre.y + 3),
                             ImVec2(centre.x + 4.2f, centre.y - 2.4f)};
    painter->AddPolyline(points, 3, to_imgui(color), ImDrawFlags_None, 2.0f);
}

void state_box(RowCursor& cursor, StatusBarContext& context, const StatusRow& row) {
    const FontSet& fonts = *context.frame.fonts;
    cursor.place(20.0f);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(100.0f, 20.0f));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const float cy = min.y + 10.0f;
    const ImVec2 icon_centre(min.x + 8.0f, cy);
    switch (row.state) {
        case StatusState::Scanning: {
            const double time = ImGui::GetTime();
            paint_spinner(painter, icon_centre, context.colors.accent, time);
            paint_text_left_middle(painter, fonts, kFontSize, ImVec2(min.x + 22.0f, cy),
                                   context.colors.accent,
                                   row.state_text + std::string(scanning_dots(time)));
            // The spinner turns in every frame while the tab scans.
            context.frame.repaint.request_now();
            break;
        }
        case StatusState::Ready:
            paint_check(painter, icon_centre, context.colors.accent);
            paint_text_left_middle(painter, fonts, kFontSize, ImVec2(min.x + 22.0f, cy),
                                   context.colors.accent, row.state_text);
            break;
        case StatusState::Waiting:
            paint_text_left_middle(painter, fonts, kFontSize, ImVec2(min.x + 8.0f, cy),
                                   context.colors.text_muted, row.state_text);
            break;
    }
    cursor.advance();
}

void set_size_mode(TabState& tab, SizeMode mode, Instant now) {
    tab.size_mode = mode;
    tab.invalidate_layout(now);
    tab.dirty = true;
}

}  // namespace

void show_status_bar(App& app, Frame& frame) {
    TabState& tab = app.active();
    const Palette palette = current_palette(app.installed_palette);
    StatusBarContext context{
        tab,
        StatusColors{palette.surface, palette.text, palette.text_secondary, palette.text_muted,
                     palette.border, palette.accent, palette.warning},
        current_translations(app.language), app.icon_textures, frame};
    const float row_width = ImGui::GetContentRegionAvail().x;
    // The frame: surface fill, 16 px margins at the sides and 6 px above and below.
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    ImGui::GetWindowDrawList()->AddRectFilled(min, ImVec2(min.x + avail.x, min.y + avail.y),
                                              to_imgui(palette.surface));
    ImGui::SetCursorScreenPos(ImVec2(min.x + 16.0f, min.y + 6.0f));
    status_bar_row(context, row_width);
}

void status_bar_row(StatusBarContext& context, float row_width) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const float height = ImMax(20.0f, ImGui::GetContentRegionAvail().y - 6.0f);
    ImGui::PushID("status_bar_row");
    status_bar_contents(context, min, height);
    ImGui::PopID();
    // The row reserves the whole panel width, margins not taken off.
    ImGui::SetCursorScreenPos(min);
    ImGui::Dummy(ImVec2(row_width, height));
}

void status_bar_contents(StatusBarContext& context, ImVec2 row_min, float row_height) {
    TabState& tab = context.tab;
    const FontSet& fonts = frame_fonts(context.frame);
    const StatusColors& colors = context.colors;
    const Translations& texts = context.texts;
    const StatusRow row = status_row(tab, texts);
    RowCursor cursor(row_min, row_height);

    state_box(cursor, context, row);
    separator(cursor, context);
    cursor.space(kSpace);
    if (!row.details) {
        return;
    }
    label(cursor, fonts, colors.text_secondary, row.mode);
    if (ImGui::IsItemHovered() && begin_tooltip(context.frame)) {
        status_tooltip_body(fonts, row.mode_tooltip, row.mode_hint,
                            texts.text(Slot::disk_filesystem));
        repaint_if_appearing(context.frame);
        end_tooltip();
    }
    spaced_separator(cursor, context);
    label(cursor, fonts, colors.text_secondary, row.files);
    spaced_separator(cursor, context);
    label(cursor, fonts, colors.text_secondary, row.folders);
    spaced_separator(cursor, context);

    struct SizeOption {
        SizeMode mode;
        Slot label;
        const std::string& value;
        const char* id;
        Slot help;
        Slot analogy;
    };
    const SizeOption options[] = {
        {SizeMode::FileSize, Slot::size_label, row.size_value, "file_size_pill",
         Slot::file_size_help, Slot::file_size_analogy},
        {SizeMode::DiskSize, Slot::size_on_disk_label, row.disk_size_value, "disk_size_pill",
         Slot::disk_size_help, Slot::disk_size_analogy},
    };
    for (const SizeOption& option : options) {
        if (option.mode == SizeMode::DiskSize) {
            spaced_separator(cursor, context);
        }
        cursor.place(16.0f);
        if (status_bar_value_pill(context.frame, context.icons, texts.text(option.label),
                                  option.value, tab.size_mode == option.mode,
                                  ImGui::GetID(option.id), texts.text(option.help),
                                  texts.text(option.analogy), colors.text_secondary)) {
            set_size_mode(tab, option.mode, context.frame.now);
        }
        cursor.advance();
    }

    if (row.excluded) {
        spaced_separator(cursor, context);
        label(cursor, fonts, colors.warning, *row.excluded);
        skipped_entries_popup_for_count(context.frame, *ImGui::GetStateStorage(), ImGui::GetID(""),
                                        texts, colors, tab.skipped);
    }
    spaced_separator(cursor, context);
    if (row.date) {
        label(cursor, fonts, colors.text_secondary, *row.date);
        if (row.duration) {
            spaced_separator(cursor, context);
            label(cursor, fonts, colors.text_secondary, *row.duration);
        }
    }
}

}  // namespace moss
