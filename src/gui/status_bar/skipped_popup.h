// The list of folders a scan did not enter, shown while the pointer rests on their count, and the
// body of the status bar's mode tooltip.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "gui/color.h"
#include "gui/fonts.h"
#include "gui/frame.h"
#include "gui/status_bar/skipped_popup_state.h"
#include "i18n/translations.h"
#include "scanner/scan_types.h"

namespace moss {

struct StatusColors {
    Color32 surface;
    Color32 text;
    Color32 text_secondary;
    Color32 text_muted;
    Color32 border;
    Color32 accent;
    Color32 warning;
};

// The ids of the popup's stored entries, derived from the status-bar row's id.
struct StatusPopupIds {
    ImGuiID popup;
    ImGuiID grace;
};
StatusPopupIds status_popup_ids(ImGuiID row_id);

// The popup's stored entries in the toolkit's per-id storage.
SkippedPopupState load_status_popup_state(const ImGuiStorage& storage, StatusPopupIds ids);
void store_status_popup_state(ImGuiStorage& storage, StatusPopupIds ids,
                              const SkippedPopupState& state);

// Stores now + 0.3 s under the grace id.
void set_status_popup_grace(ImGuiStorage& storage, ImGuiID grace_id, double now);
// Removes the open flag, the deadline and the pointer-over-popup flag.
void clear_status_popup_state(ImGuiStorage& storage, ImGuiID popup_id, ImGuiID grace_id);

// Runs the popup for this frame after the count label was added (its rectangle is the last
// item's): opens, holds, closes and draws it.
void skipped_entries_popup_for_count(Frame& frame, ImGuiStorage& storage, ImGuiID row_id,
                                     const Translations& texts, const StatusColors& colors,
                                     const std::vector<SkippedEntry>& skipped);

// The popup's content: heading, separator and a scroll area of at most 240 px.
void skipped_entries_popup(const FontSet& fonts, const Translations& texts,
                           const StatusColors& colors, const std::vector<SkippedEntry>& skipped);
void skipped_entries_list(const FontSet& fonts, const std::vector<SkippedEntry>& skipped,
                          const StatusColors& colors);
void skipped_entry_row(const FontSet& fonts, const SkippedEntry& entry, const StatusColors& colors);

// The label, then, when a hint value is present, the template filled with it in slate grey.
void status_tooltip_body(const FontSet& fonts, std::string_view label,
                         const std::optional<std::string>& hint_value,
                         std::string_view hint_template);

}  // namespace moss
