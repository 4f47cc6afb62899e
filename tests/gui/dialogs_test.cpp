// The rename dialog and the confirmation dialog in headless frames.
#include <gtest/gtest.h>

#include "gui/dialogs/dialog_frame.h"
#include "gui/dialogs/dialogs.h"
#include "gui/dialogs/rename_name.h"
#include "gui/ui_driver_support.h"
#include "gui/views.h"

namespace moss {
namespace {

using testing::painted_box;
using testing::UiDriver;

// The toolkit hides the part after '##' but keeps it in the window's name, which painted_box and
// FindWindowByName look up.
constexpr const char* kRenameWindow = "Переименовать##moss_dialog";
constexpr const char* kConfirmWindow = "Удалить из истории?##moss_dialog";
constexpr const char* kBackdrop = "##dialog_backdrop";

const Translations& english() {
    return translations_for(Language::English);
}

TEST(RenameName, RefusesNamesThatNameNoPlainFile) {
    struct Case {
        std::string name;
        std::optional<std::string_view> problem;
    };
    // A nullopt problem means the name is accepted. Dots beyond two, a leading dot, spaces and
    // non-Latin letters all pass. The NUL case needs the length-taking constructor because a plain
    // literal would end at the NUL.
    const Case cases[] = {
        {"", kRenameEmptyName},
        {".", kRenameInvalidName},
        {"..", kRenameInvalidName},
        {std::string("a\0b", 3), kRenameInvalidName},
        {"/", kRenameSlashInName},
        {"a/b", kRenameSlashInName},
        {"...", std::nullopt},
        {".hidden", std::nullopt},
        {"name with space", std::nullopt},
        {"имя", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rename_name_problem(c.name), c.problem) << c.name;
    }
}

// Drives rename_dialog across frames, keeping the edited name, the last result and the field state
// between calls.
struct RenameRun {
    UiDriver& ui;
    std::string name;
    DialogResult result = DialogResult::Undecided;
    // The field starts with `opening` set, and show clears it after every call, so only the first
    // frame asks for the focus.
    RenameField field{1, true};

    void frame() {
        ui.run([this](Frame& frame) { show(frame); });
    }
    void click(ImVec2 at) {
        ui.click(at, [this](Frame& frame) { show(frame); });
    }
    void show(Frame& frame) {
        result = rename_dialog(english(), frame, name, field);
        field.opening = false;
    }
};

TEST(RenameDialog, EnterAndOkConfirmOnlyUsableNames) {
    UiDriver ui;
    // Each refused name must leave both Enter and the OK button without effect, while its problem
    // stays painted.
    for (const char* refused : {"", ".", "..", "a/b"}) {
        SCOPED_TRACE(refused);
        RenameRun run{ui, refused};
        run.frame();
        ui.press_key(Key::Enter);
        run.frame();
        EXPECT_EQ(run.result, DialogResult::Undecided);
        // The reason is painted under the field in the error colour.
        EXPECT_TRUE(painted_box(kRenameWindow, to_imgui(kDialogError)).has_value());
        // The OK button is found by its accent fill, not by a fixed position, so layout changes do
        // not break the test.
        const auto ok = painted_box(kRenameWindow, to_imgui(kDialogAccent));
        ASSERT_TRUE(ok.has_value());
        run.click(testing::center(*ok));
        EXPECT_EQ(run.result, DialogResult::Undecided);
    }

    // A usable name paints no error, and Enter confirms it in the frame that sees the key.
    RenameRun run{ui, "fine.txt"};
    run.frame();
    EXPECT_FALSE(painted_box(kRenameWindow, to_imgui(kDialogError)).has_value());
    ui.press_key(Key::Enter);
    run.frame();
    EXPECT_EQ(run.result, DialogResult::Confirmed);

    run.frame();
    // OK is looked up again because the box is taken from the frame just drawn.
    const auto ok = painted_box(kRenameWindow, to_imgui(kDialogAccent));
    ASSERT_TRUE(ok.has_value());
    run.click(testing::center(*ok));
    EXPECT_EQ(run.result, DialogResult::Confirmed);
}

TEST(RenameDialog, TypingGoesIntoTheFieldEvenAfterAClickElsewhere) {
    UiDriver ui;
    RenameRun run{ui, "old"};
    run.frame();  // asks for the focus
    run.frame();  // the field is being edited, its text selected
    ui.type("X");
    run.frame();
    EXPECT_EQ(run.name, "X");
    // A click on the darkened area goes below; the field takes the focus back.
    run.click(ImVec2(10, 10));
    run.frame();
    // The dialog's text field is being edited again.
    EXPECT_EQ(GImGui->ActiveIdWindow, ImGui::FindWindowByName(kRenameWindow));
    EXPECT_EQ(ImGui::GetActiveID(), GImGui->InputTextState.ID);
    ui.type("Y");
    run.frame();
    EXPECT_EQ(run.name, "XY");
    EXPECT_EQ(run.result, DialogResult::Undecided);
}

TEST(RenameDialog, CancelAndEscapeCancel) {
    UiDriver ui;
    RenameRun run{ui, "old"};
    run.frame();
    run.frame();  // the first frame only measures the window
    // The Cancel button's border colour marks it.
    const auto border = painted_box(kRenameWindow, to_imgui(kCancelBorder));
    ASSERT_TRUE(border.has_value());

    // A single click, with a press and a release, on the Cancel border decides Cancelled.
    run.click(testing::center(*border));
    EXPECT_EQ(run.result, DialogResult::Cancelled);

    // Escape: cancelled before anything is drawn.
    ui.press_key(Key::Escape);
    run.frame();
    EXPECT_EQ(run.result, DialogResult::Cancelled);
    EXPECT_FALSE(painted_box(kRenameWindow, to_imgui(kDialogFill)).has_value());
    EXPECT_FALSE(painted_box(kBackdrop, IM_COL32(0, 0, 0, 180)).has_value());
}

TEST(RenameDialog, AClickThatEndsInADragIsNoClick) {
    UiDriver ui;
    RenameRun run{ui, "fine"};
    run.frame();
    run.frame();
    const auto ok = painted_box(kRenameWindow, to_imgui(kDialogAccent));
    ASSERT_TRUE(ok.has_value());
    const ImVec2 at = testing::center(*ok);
    // The press starts on OK and the pointer goes 200 px down and back before the release. The
    // release lands on the button, yet the result must stay Undecided.
    ui.move_pointer(at);
    ui.hold(ImGuiMouseButton_Left, true);
    run.frame();
    ui.move_pointer(ImVec2(at.x + 30, at.y + 200));
    run.frame();
    ui.move_pointer(at);
    run.frame();
    ui.hold(ImGuiMouseButton_Left, false);
    run.frame();
    EXPECT_EQ(run.result, DialogResult::Undecided);
}

TEST(ConfirmModal, ButtonsDecideAndTheBackdropIsPaintedOnce) {
    UiDriver ui;
    DialogResult first = DialogResult::Undecided;
    DialogResult second = DialogResult::Undecided;
    // Two dialogs in the same frame check that they share one backdrop instead of stacking two.
    auto both = [&](Frame& frame) {
        first = confirm_modal(english(), frame, "Удалить из истории?", "/data\nline", "Удалить",
                              ConfirmStyle::Danger);
        second = confirm_modal(english(), frame, "Очистить историю?", "message", "Очистить",
                               ConfirmStyle::Danger);
    };
    ui.run(both);
    ImGuiWindow* backdrop = ImGui::FindWindowByName(kBackdrop);
    ASSERT_NE(backdrop, nullptr);
    // One full-window rectangle: four corners, six indices.
    EXPECT_EQ(backdrop->DrawList->IdxBuffer.Size, 6);
    EXPECT_EQ(first, DialogResult::Undecided);

    // The dialogs lie above the backdrop, which takes no pointer input.
    EXPECT_TRUE(backdrop->Flags & ImGuiWindowFlags_NoInputs);

    // A single Escape press cancels both dialogs shown in that frame.
    ui.press_key(Key::Escape);
    ui.run(both);
    EXPECT_EQ(first, DialogResult::Cancelled);
    EXPECT_EQ(second, DialogResult::Cancelled);

    DialogResult accent = DialogResult::Undecided;
    // In Accent style the confirm button takes the accent fill and nothing is painted in the error
    // colour.
    auto one = [&](Frame& frame) {
        accent =
            confirm_modal(english(), frame, "Удалить из истории?", "m", "Go", ConfirmStyle::Accent);
    };
    ui.run(one);
    EXPECT_FALSE(painted_box(kConfirmWindow, to_imgui(kDialogError)).has_value());
    const auto go = painted_box(kConfirmWindow, to_imgui(kDialogAccent));
    ASSERT_TRUE(go.has_value());
    ui.click(testing::center(*go), one);
    EXPECT_EQ(accent, DialogResult::Confirmed);
}

}  // namespace
}  // namespace moss
