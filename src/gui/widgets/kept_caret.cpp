/*
 * Keeps a text field's caret and selection while the field is not focused. `caret_keeper` builds a
 * keeper that asks for a restore when the field was inactive and no left click happened.
 * `keep_caret`, used as the input callback with the keeper as UserData, writes the stored
 * positions back once when asked, then records the current ones in the toolkit's state storage
 * under ids derived from the field.
 */
#include "gui/widgets/kept_caret.h"

#include <algorithm>

#include "gui/widgets/value_storage.h"

namespace moss {
namespace {

struct CaretIds {
    ImGuiID cursor;
    ImGuiID selection_start;
    ImGuiID selection_end;
};

CaretIds caret_ids(ImGuiID field) {
    return CaretIds{derived_id(field, "caret"), derived_id(field, "selection_start"),
                    derived_id(field, "selection_end")};
}

}  // namespace

CaretKeeper caret_keeper(ImGuiID field, bool field_was_active) {
    // No restore is asked for after a left click, so the toolkit keeps the caret the click placed.
    return CaretKeeper{ImGui::GetStateStorage(), field,
                       !field_was_active && !ImGui::IsMouseClicked(ImGuiMouseButton_Left)};
}

int keep_caret(ImGuiInputTextCallbackData* data) {
    // UserData must point to a CaretKeeper that stays alive through the edit call.
    auto& keeper = *static_cast<CaretKeeper*>(data->UserData);
    const CaretIds ids = caret_ids(keeper.field);
    ImGuiStorage& storage = *keeper.storage;
    if (keeper.restore) {
        // Kept for the text as it was; a text changed meanwhile only shortens it.
        auto fit = [data](int at) { return std::clamp(at, 0, data->BufTextLen); };
        // Keys never stored read back as 0 from the toolkit's storage, so a field seen for the
        // first time restores to position 0.
        data->CursorPos = fit(storage.GetInt(ids.cursor));
        data->SelectionStart = fit(storage.GetInt(ids.selection_start));
        data->SelectionEnd = fit(storage.GetInt(ids.selection_end));
        // The restore happens at most once per keeper.
        keeper.restore = false;
    }
    // Positions are saved on every call, so the stored caret is always the latest one.
    storage.SetInt(ids.cursor, data->CursorPos);
    storage.SetInt(ids.selection_start, data->SelectionStart);
    storage.SetInt(ids.selection_end, data->SelectionEnd);
    return 0;
}

}  // namespace moss
