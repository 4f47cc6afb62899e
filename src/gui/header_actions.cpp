/*
 * Carries out a header request on the active tab and runs the rename dialog. apply_header_action
 * has one branch for each alternative of the HeaderAction variant. Each change to the view mode or
 * to a set filter invalidates the layout at the frame's time, so the view is rebuilt. show_rename
 * edits a working copy of the name, writes it back to the tab each frame, and drops the pending
 * rename once the dialog is decided.
 */
#include "gui/header_actions.h"

#include <type_traits>

#include "gui/node_actions.h"
#include "gui/views.h"

namespace moss {

void apply_header_action(App& app, const HeaderAction& action, const Frame& frame) {
    TabState& tab = app.active();
    const Instant now = frame.now;
    std::visit(
        [&](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, HeaderAction::NavigateTo>) {
                tab.navigate_to(request.node, now);
            } else if constexpr (std::is_same_v<Request, HeaderAction::SetViewMode>) {
                tab.view_mode = request.mode;
                tab.invalidate_layout(now);
            } else if constexpr (std::is_same_v<Request, HeaderAction::Rescan>) {
                // Rescan is ignored on a tab without a root path, since there is nothing to scan
                // again.
                if (tab.root_path) {
                    tab.start_scan(*tab.root_path, now, frame.wall_now);
                    app.toasts.push("Пересканирование...", ToastKind::Info);
                }
            } else if constexpr (std::is_same_v<Request, HeaderAction::ToggleHistory>) {
                app.history_open = !app.history_open;
            } else if constexpr (std::is_same_v<Request, HeaderAction::BeginFilterInput>) {
                // Opening an editor always starts from empty text, and it replaces an open editor
                // of the other kind.
                tab.filter_input_kind = request.exclude ? kExcludeFilterInput : kIncludeFilterInput;
                tab.filter_input = std::string();
            } else if constexpr (std::is_same_v<Request, HeaderAction::ApplyFilter>) {
                if (request.exclude) {
                    tab.set_exclude_filter(request.pattern);
                } else {
                    tab.set_include_filter(request.pattern);
                }
                tab.filter_input.reset();
                tab.invalidate_layout(now);
            } else if constexpr (std::is_same_v<Request, HeaderAction::CancelFilterInput>) {
                // Cancelling leaves both set patterns and the layout as they were.
                tab.filter_input.reset();
            } else if constexpr (std::is_same_v<Request, HeaderAction::ClearIncludeFilter>) {
                tab.include_pattern.reset();
                tab.invalidate_layout(now);
            } else if constexpr (std::is_same_v<Request, HeaderAction::ClearExcludeFilter>) {
                tab.exclude_pattern.reset();
                tab.invalidate_layout(now);
            } else {
                // The remaining alternative carries the editor's text. It is taken only while an
                // editor is open, because assigning to an empty optional would open one.
                if (tab.filter_input) {
                    tab.filter_input = request.text;
                }
            }
        },
        action.value);
}

void show_rename(App& app, Frame& frame) {
    TabState& tab = app.active();
    if (!tab.rename) {
        return;
    }
    std::string working = tab.rename->name;
    // The second field is true only until the dialog has been shown once, because shown is set
    // right after the first draw.
    const RenameField field{tab.serial, !tab.rename->shown};
    // Escape cancels before anything is drawn.
    const DialogResult result =
        frame.pressed(Key::Escape)
            ? DialogResult::Cancelled
            : rename_dialog(current_translations(app.language), frame, working, field);
    if (!tab.rename) {
        return;
    }
    // The edited text is stored in the tab, so next frame the dialog reopens with what was typed.
    tab.rename->name = working;
    tab.rename->shown = true;
    if (result == DialogResult::Confirmed) {
        (void)rename_node(tab, tab.rename->node, working, app.toasts);
    }
    // An undecided dialog stays pending and is drawn again next frame. A confirmed or cancelled
    // one ends, whether or not the rename succeeded.
    if (result != DialogResult::Undecided) {
        tab.rename.reset();
    }
}

}  // namespace moss
