// The list view, the context menu, the rename dialog and the history confirmations inside whole
// headless frames of the App, with the desktop stood in for and real files in a temp folder.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "gui/context_menu.h"
#include "gui/dialogs/dialogs.h"
#include "gui/history_overlay.h"
#include "gui/list_view/list_model.h"
#include "gui/mod.h"
#include "gui/tabs.h"
#include "gui/ui_driver_support.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;
using testing::painted_box;
using testing::painted_box_anywhere;

constexpr const char* kMenu = "##node_context_menu";
constexpr const char* kRenameWindow = "Переименовать##moss_dialog";

class AppActions : public ::testing::Test {
  protected:
    void SetUp() override {
        app = testing::app_in_home(home);
        app->desktop =
            DesktopServices{[this](std::string_view text) { copied.emplace_back(text); },
                            [](const fs::path&) -> Result<void, std::string> { return {}; },
                            [this](const fs::path& path) -> Result<void, std::string> {
                                trashed.push_back(path);
                                return {};
                            }};
        testing::write_text(folder / "big/inside.bin", std::string(20000, 'x'));
        testing::write_text(folder / "small/inside.bin", std::string(100, 'y'));
    }

    void frame() {
        ui.run([this](Frame& f) { app->update(f); });
    }

    // Scans the folder in the active tab and shows it as the list of folders.
    void scan_folder() {
        app->active().start_scan(folder, ui.now, WallTime{});
        for (int i = 0; i < 500 && app->active().scanning; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(app->active().scanning);
        app->active().view_mode = ViewMode::Pyramid;
        // Past the hover fade of the list's creation.
        ui.now += std::chrono::seconds(1);
        frame();
        frame();
    }

    NodeIndex node_named(std::string_view name) const {
        const Tree& tree = app->active().tree;
        for (NodeIndex i = 0; i < tree.size(); ++i) {
            if (tree.node(i).name() == name) {
                return i;
            }
        }
        return OTHER_ITEM_ID;
    }

    // The centre of the first row's share bar (the largest folder, first folder colour).
    ImVec2 first_row() const {
        const auto bar = painted_box_anywhere(to_imgui(LIST_FOLDER_COLORS[0]));
        EXPECT_TRUE(bar.has_value());
        return bar ? testing::center(*bar) : ImVec2();
    }

    // Right-clicks the first row and waits for the menu; the centre of its delete row.
    std::optional<ImVec2> open_menu_on_first_row() {
        click(first_row(), ImGuiMouseButton_Right);
        frame();
        frame();  // the menu's first frame only measures it
        return delete_row();
    }

    void click(ImVec2 at, ImGuiMouseButton button = ImGuiMouseButton_Left) {
        ui.click(
            at, [this](Frame& f) { app->update(f); }, button);
    }

    // The centre of the menu's delete row label; the rename row lies one row above it.
    std::optional<ImVec2> delete_row() const {
        const auto label =
            painted_box(kMenu, to_imgui(current_palette(app->installed_palette).danger));
        if (!label) {
            return std::nullopt;
        }
        return testing::center(*label);
    }

    // While the field is being edited its own text wins over the state's, so the name is set
    // with the field inactive; the dialog then focuses the field again.
    void type_rename_text(const std::string& text) {
        ImGui::ClearActiveID();
        app->active().rename->name = text;
        frame();
        frame();
    }

    testing::TempDir home;
    testing::TempDir data;
    fs::path folder = data.path() / "scan";
    testing::UiDriver ui;
    std::unique_ptr<App> app;
    std::vector<std::string> copied;
    std::vector<fs::path> trashed;
};

TEST_F(AppActions, RightClickARowThenDeleteMovesItToTheTrash) {
    scan_folder();
    const std::uint64_t before = app->active().tree.total_size();
    click(first_row(), ImGuiMouseButton_Right);
    ASSERT_TRUE(app->active().menu_target);
    EXPECT_EQ(app->active().menu_target->node, node_named("big"));
    frame();
    frame();  // the menu's first frame only measures it
    ASSERT_TRUE(testing::window_drawn(kMenu));
    const auto at = delete_row();
    ASSERT_TRUE(at.has_value());
    click(*at);
    EXPECT_EQ(trashed, (std::vector<fs::path>{folder / "big"}));
    EXPECT_FALSE(app->active().is_live_node(node_named("big")));
    EXPECT_LT(app->active().tree.total_size(), before);
    EXPECT_FALSE(app->active().menu_target);
}

TEST_F(AppActions, CopyPathPutsTheFullPathOnTheClipboard) {
    scan_folder();
    const auto at = open_menu_on_first_row();
    ASSERT_TRUE(at.has_value());
    // Copy is the first row: three rows and the separator above delete.
    click(ImVec2(at->x, at->y - 3 * (kMenuRowHeight + 2) - 10));
    EXPECT_EQ(copied, (std::vector<std::string>{(folder / "big").string()}));
}

TEST_F(AppActions, AMenuOpenWhenARescanStartsActsOnNothing) {
    scan_folder();
    const auto at = open_menu_on_first_row();
    ASSERT_TRUE(at.has_value());
    // Ctrl+R: a new scan whose node ids mean other things.
    ui.press_key(Key::R, true);
    frame();
    EXPECT_FALSE(app->active().menu_target);
    click(*at);
    EXPECT_TRUE(trashed.empty());
    EXPECT_FALSE(testing::window_drawn(kMenu));
}

TEST_F(AppActions, RenameFromTheMenuRefusesBadNamesAndNeverOverwrites) {
    scan_folder();
    const NodeIndex big = node_named("big");
    const auto at = open_menu_on_first_row();
    ASSERT_TRUE(at.has_value());
    click(ImVec2(at->x, at->y - (kMenuRowHeight + 2)));
    ASSERT_TRUE(app->active().rename);
    EXPECT_EQ(app->active().rename->name, "big");
    EXPECT_TRUE(testing::window_drawn(kRenameWindow));

    for (const char* refused : {"", ".", "..", "a/b"}) {
        type_rename_text(refused);
        ui.press_key(Key::Enter);
        frame();
        ASSERT_TRUE(app->active().rename) << refused;
        EXPECT_TRUE(fs::exists(folder / "big" / "inside.bin"));
    }
    // Onto an existing folder: the dialog closes, both stay, the toast says why.
    type_rename_text("small");
    ui.press_key(Key::Enter);
    frame();
    EXPECT_FALSE(app->active().rename);
    EXPECT_EQ(testing::read_text(folder / "big/inside.bin").size(), 20000u);
    EXPECT_EQ(testing::read_text(folder / "small/inside.bin").size(), 100u);
    ASSERT_FALSE(app->toasts.items.empty());
    EXPECT_EQ(app->toasts.items.back().message,
              "Не удалось переименовать: File exists (os error 17)");

    app->active().rename = RenameState{big, "big"};
    type_rename_text("huge");
    ui.press_key(Key::Enter);
    frame();
    EXPECT_FALSE(app->active().rename);
    EXPECT_TRUE(fs::exists(folder / "huge/inside.bin"));
    EXPECT_EQ(app->active().tree.node(big).name(), "huge");
}

TEST_F(AppActions, BackspaceInTheRenameFieldEditsItAndDoesNotGoBack) {
    scan_folder();
    TabState& tab = app->active();
    tab.open_dir(node_named("big"), ui.now);
    tab.go_back(ui.now);
    tab.open_dir(tab.tree.root, ui.now);  // a way back to go
    const std::size_t depth = tab.back_stack.size();
    tab.rename = RenameState{node_named("small"), "small"};
    frame();  // the field asks for the focus
    frame();  // and is being edited
    ui.type("X");
    frame();
    ui.hold_toolkit_key(ImGuiKey_Backspace, true);
    ui.press_key(Key::Backspace);
    frame();
    ui.hold_toolkit_key(ImGuiKey_Backspace, false);
    frame();
    ASSERT_TRUE(tab.rename);
    EXPECT_EQ(tab.rename->name, "");
    EXPECT_EQ(tab.back_stack.size(), depth);

    // Escape cancels the dialog and does nothing else.
    ui.press_key(Key::Escape);
    frame();
    EXPECT_FALSE(tab.rename);
    EXPECT_EQ(tab.back_stack.size(), depth);
}

TEST_F(AppActions, HistoryConfirmationsReportWhatHappened) {
    ASSERT_TRUE(app->history);
    scan_folder();
    ASSERT_FALSE(app->history->entries().empty());
    const std::string id = app->history->entries()[0].id;
    const fs::path saved = *app->history->scan_path(id);
    // A saved file that cannot be removed: clearing must not claim success.
    fs::remove(saved);
    testing::write_text(saved / "inside", "x");
    app->clear_pending = true;
    frame();
    frame();
    const auto confirm =
        painted_box("Очистить историю?##moss_dialog", to_imgui(Color32::hex(0xF43F5E)));
    ASSERT_TRUE(confirm.has_value());
    click(testing::center(*confirm));
    EXPECT_FALSE(app->clear_pending);
    EXPECT_TRUE(app->history->entries().empty());
    ASSERT_FALSE(app->toasts.items.empty());
    EXPECT_EQ(app->toasts.items.back().kind, ToastKind::Error);
    EXPECT_EQ(app->toasts.items.back().message.rfind("Не удалось очистить: IO error: ", 0), 0u)
        << app->toasts.items.back().message;

    // Deleting an entry that is gone names it "запись" and reports the missing entry.
    app->pending_delete = "missing";
    EXPECT_EQ(history_entry_name(*app, "missing"), "запись");
    frame();
    frame();
    const auto remove =
        painted_box("Удалить из истории?##moss_dialog", to_imgui(Color32::hex(0xF43F5E)));
    ASSERT_TRUE(remove.has_value());
    click(testing::center(*remove));
    EXPECT_FALSE(app->pending_delete);
    EXPECT_EQ(app->toasts.items.back().message,
              "Не удалось удалить: History entry not found: missing");
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

TEST_F(AppActions, EscapeWithAConfirmationOpenCancelsItWithoutGoingBack) {
    scan_folder();
    TabState& tab = app->active();
    tab.open_dir(node_named("big"), ui.now);
    ASSERT_EQ(tab.back_stack.size(), 1u);
    app->pending_delete = "some-id";
    app->clear_pending = true;
    frame();
    ui.press_key(Key::Escape);
    frame();
    EXPECT_FALSE(app->pending_delete);
    EXPECT_FALSE(app->clear_pending);
    EXPECT_EQ(tab.current_node, node_named("big"));
    // Without a confirmation, Escape goes back.
    ui.press_key(Key::Escape);
    frame();
    EXPECT_EQ(tab.current_node, tab.tree.root);
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

constexpr const char* kTooltip = "##Tooltip_00";

// The toolkit window's rectangle in the last frame.
ImRect window_rect(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window != nullptr ? window->Rect() : ImRect();
}

TEST_F(AppActions, AMenuOpenedNearTheCornerLiesInsideTheWindowAndShowsWithoutFurtherInput) {
    scan_folder();
    app->active().view_mode = ViewMode::Treemap;
    app->toasts.items.clear();  // toasts repaint on their own
    frame();
    frame();
    const ImRect display(ImVec2(0, 0), ImGui::GetIO().DisplaySize);
    struct Case {
        ImVec2 click;
        bool at_click;  // room enough: the corner stays where the click was
    };
    for (const Case c : {Case{ImVec2(300, 300), true}, Case{ImVec2(1195, 760), false}}) {
        click(c.click, ImGuiMouseButton_Right);
        ASSERT_TRUE(app->active().menu_target);
        // The frame that opens the menu's window asks for the next at once: the window is
        // measured in its first frame and shown in its second.
        ui.now += std::chrono::seconds(1);
        EXPECT_TRUE(ui.run([this](Frame& f) { app->update(f); }).repaint.now);
        frame();
        ASSERT_TRUE(testing::window_drawn(kMenu));
        const ImRect menu = window_rect(kMenu);
        EXPECT_TRUE(display.Contains(menu))
            << menu.Min.x << "," << menu.Min.y << " " << menu.Max.x << "," << menu.Max.y;
        if (c.at_click) {
            EXPECT_EQ(menu.Min.x, c.click.x);
            EXPECT_EQ(menu.Min.y, c.click.y);
        } else {
            EXPECT_EQ(menu.Max.x, display.Max.x);
            EXPECT_EQ(menu.Max.y, display.Max.y);
        }
        // The delete row is there to be clicked.
        EXPECT_TRUE(delete_row().has_value());
        // A click elsewhere closes it; that frame, too, is followed by one more.
        click(ImVec2(20, 400));
        EXPECT_FALSE(app->active().menu_target);
        ui.now += std::chrono::seconds(1);
        EXPECT_TRUE(ui.run([this](Frame& f) { app->update(f); }).repaint.now);
    }
}

// The toolkit's own inner margin, which the panels around a window set to zero.
bool has_ordinary_padding(const char* window_name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(window_name);
    return window != nullptr && window->WindowPadding.x == ImGuiStyle().WindowPadding.x &&
           window->WindowPadding.y == ImGuiStyle().WindowPadding.y;
}

// A point inside the active tab's view that shows a tooltip: a treemap cell's upper left, a
// sunburst segment straight below the centre or the legend's first row, or the first list row's
// bar.
ImVec2 tooltip_spot(const TabState& tab, ImVec2 first_row, bool legend) {
    if (legend) {
        const ImRect panel = window_rect("##sunburst_legend");
        return ImVec2(panel.Min.x + 50, panel.Min.y + 32 + 13);
    }
    switch (tab.view_mode) {
        case ViewMode::Treemap: {
            const Rect cell = tab.treemap_items.front().rect;
            return ImVec2(cell.min_x + 20, cell.min_y + 20);
        }
        case ViewMode::Sunburst: {
            const Rect view = *tab.laid_out_rect;
            const float down = 3.14159265f / 2;
            float radius = 0;
            for (const SunburstSegment& s : tab.sunburst_segments) {
                if (s.start <= down && down <= s.end) {
                    radius = std::max(radius, s.outer_radius - 4);
                }
            }
            return ImVec2((view.min_x + view.max_x) / 2, (view.min_y + view.max_y) / 2 + radius);
        }
        case ViewMode::Pyramid:
            break;
    }
    return first_row;
}

TEST_F(AppActions, NoViewShowsATooltipWhileADialogIsOpen) {
    scan_folder();
    const ImVec2 row = first_row();
    // List rows show tooltips only a while after the list last scrolled.
    app->list_scroll_time = ui.now - std::chrono::seconds(1);
    TabState& tab = app->active();
    struct Spot {
        ViewMode mode;
        bool legend;
    };
    for (const Spot spot : {Spot{ViewMode::Treemap, false}, Spot{ViewMode::Sunburst, false},
                            Spot{ViewMode::Sunburst, true}, Spot{ViewMode::Pyramid, false}}) {
        const ViewMode mode = spot.mode;
        tab.view_mode = mode;
        tab.invalidate_layout(ui.now);
        frame();
        ui.move_pointer(tooltip_spot(tab, row, spot.legend));
        frame();
        frame();
        EXPECT_TRUE(testing::window_drawn(kTooltip)) << static_cast<int>(mode) << spot.legend;
        EXPECT_TRUE(has_ordinary_padding(kTooltip)) << static_cast<int>(mode) << spot.legend;

        for (int dialog = 0; dialog < 2; ++dialog) {
            if (dialog == 0) {
                tab.rename = RenameState{node_named("small"), "small"};
            } else {
                app->clear_pending = true;
            }
            frame();
            frame();
            const char* window = dialog == 0 ? kRenameWindow : "Очистить историю?##moss_dialog";
            ASSERT_TRUE(testing::window_drawn(window));
            // The pointer is beside the dialog, over the view.
            ASSERT_FALSE(window_rect(window).Contains(ImGui::GetIO().MousePos));
            EXPECT_FALSE(testing::window_drawn(kTooltip))
                << static_cast<int>(mode) << spot.legend << " under dialog " << dialog;
            tab.rename.reset();
            app->clear_pending = false;
        }
    }
}

// Frames as the shell runs them after one input: each followed at once by the next while it asks
// so (a few at most, so that one that keeps asking fails the test instead of spinning it).
int frames_asked_for(testing::UiDriver& ui, App& app) {
    int asked = 0;
    while (asked < 8 && ui.run([&app](Frame& f) { app.update(f); }).repaint.now) {
        ++asked;
    }
    return asked;
}

// Whether a row of the list was drawn with its hover outline in the last frame: the accent
// colour around a whole card (the second row's share bar and icon are in the same colour).
bool row_outlined(const Palette& palette) {
    for (const ImGuiWindow* window : GImGui->Windows) {
        if (std::string_view(window->Name).find("/##list_rows_") != std::string_view::npos) {
            const auto box = painted_box(window->Name, to_imgui_with_alpha(palette.accent, 255));
            return box && box->GetWidth() > window->Size.x / 2;
        }
    }
    return false;
}

const char* hovered_window_name() {
    const ImGuiWindow* window = GImGui->HoveredWindow;
    return window != nullptr ? window->Name : "";
}

TEST_F(AppActions, AfterARightClickFramesGoOnUntilTheMenuHasThePointer) {
    scan_folder();
    app->toasts.items.clear();  // toasts repaint on their own
    app->list_scroll_time = ui.now - std::chrono::seconds(1);
    const Palette palette = current_palette(app->installed_palette);
    const ImVec2 row = first_row();
    // At rest on the row: its outline and its tooltip.
    ui.move_pointer(row);
    frames_asked_for(ui, *app);
    ASSERT_TRUE(testing::window_drawn(kTooltip));
    ASSERT_TRUE(row_outlined(palette));

    // A tap of the secondary button, the pointer left where it was. The frames it asks for end
    // only once the menu, which opens at the pointer, has the hover: the last one drawn shows
    // what stays on screen.
    ui.hold(ImGuiMouseButton_Right, true);
    frame();
    ui.hold(ImGuiMouseButton_Right, false);
    frame();  // the shell follows a frame that took input with another
    ASSERT_TRUE(app->active().menu_target);
    EXPECT_LT(frames_asked_for(ui, *app), 8);
    EXPECT_STREQ(hovered_window_name(), kMenu);
    EXPECT_TRUE(testing::window_drawn(kMenu));
    EXPECT_FALSE(testing::window_drawn(kTooltip));
    EXPECT_FALSE(row_outlined(palette));
    // Settled: with no input, no further frame.
    EXPECT_FALSE(ui.run([this](Frame& f) { app->update(f); }).repaint.now);

    // Out over the other row, beside the menu that is still open: no row lights up, none shows
    // its tooltip.
    ui.move_pointer(ImVec2(ImGui::GetIO().DisplaySize.x - 100,
                           row.y + kListRowHeight + ImGui::GetStyle().ItemSpacing.y));
    frames_asked_for(ui, *app);
    ASSERT_FALSE(window_rect(kMenu).Contains(ImGui::GetIO().MousePos));
    ASSERT_NE(GImGui->HoveredId, 0u);
    EXPECT_TRUE(app->active().menu_target);
    EXPECT_FALSE(testing::window_drawn(kTooltip));
    EXPECT_FALSE(row_outlined(palette));
}

TEST_F(AppActions, ThePanelsShowNoTooltipBeneathADialogOrTheHistoryOverlay) {
    scan_folder();
    app->toasts.items.clear();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The tab strip's theme toggle, at the right end; and the first point of the status bar's
    // row that shows a tooltip (the scan mode), found by trying.
    const ImVec2 theme_toggle(display.x - 24, 22);
    std::optional<ImVec2> status;
    for (float x = 20; x < display.x / 2 && !status; x += 8) {
        ui.move_pointer(ImVec2(x, display.y - 14));
        frame();
        frame();
        if (testing::window_drawn(kTooltip)) {
            status = ImGui::GetIO().MousePos;
        }
    }
    ASSERT_TRUE(status.has_value());
    struct Cover {
        const char* name;
        std::function<void(bool)> set;
    };
    const Cover covers[] = {
        {"rename dialog",
         [this](bool on) {
             app->active().rename =
                 on ? std::optional<RenameState>(RenameState{node_named("small"), "small"})
                    : std::nullopt;
         }},
        {"clearing confirmation", [this](bool on) { app->clear_pending = on; }},
        {"history overlay", [this](bool on) { app->history_open = on; }},
    };
    for (const ImVec2 spot : {theme_toggle, *status}) {
        ui.move_pointer(spot);
        frame();
        frame();
        ASSERT_TRUE(testing::window_drawn(kTooltip)) << spot.x << "," << spot.y;
        EXPECT_TRUE(has_ordinary_padding(kTooltip));
        for (const Cover& cover : covers) {
            cover.set(true);
            // From the first frame the cover is drawn in, when the toolkit still gives the
            // pointer to the panel beneath.
            for (int i = 0; i < 3; ++i) {
                frame();
                EXPECT_FALSE(testing::window_drawn(kTooltip))
                    << cover.name << " at " << spot.x << "," << spot.y << ", frame " << i;
            }
            cover.set(false);
            frame();
            frame();
            EXPECT_TRUE(testing::window_drawn(kTooltip)) << cover.name;
        }
    }
}

TEST_F(AppActions, ATabShownAgainForgetsTheHoverItHadWhenLeft) {
    scan_folder();
    app->active().view_mode = ViewMode::Treemap;
    app->active().invalidate_layout(ui.now);
    frame();
    const auto cell_centre = [this](NodeIndex node) {
        for (const TreemapItem& item : app->tabs[0].treemap_items) {
            if (item.id == node) {
                return ImVec2((item.rect.min_x + item.rect.max_x) / 2,
                              (item.rect.min_y + item.rect.max_y) / 2);
            }
        }
        ADD_FAILURE() << "no cell for " << node;
        return ImVec2();
    };
    const NodeIndex big = node_named("big");
    const NodeIndex small = node_named("small");
    ui.move_pointer(cell_centre(big));
    frame();
    frame();
    ASSERT_TRUE(app->active().treemap_hover);
    ASSERT_EQ(app->active().treemap_hover->node, big);

    // Away to a new tab and back from the keyboard, the pointer elsewhere by then.
    ui.press_key(Key::T, true);
    frame();
    ASSERT_EQ(app->active_tab, 1u);
    const ImVec2 elsewhere = cell_centre(small);
    ui.now += std::chrono::seconds(5);
    ui.move_pointer(elsewhere);
    frame();
    ui.press_key(Key::Digit1, true);
    frame();
    ASSERT_EQ(app->active_tab, 0u);
    // In the first frame the tab shows again, the cell hovered long before is not lit; the
    // frames that follow by themselves light the one under the pointer.
    const TabState& tab = app->tabs[0];
    EXPECT_EQ(tab.hover_fade(big, false, ui.now), HoverFade{});
    frames_asked_for(ui, *app);
    EXPECT_EQ(tab.hover_fade(big, false, ui.now), HoverFade{});
    ASSERT_TRUE(tab.treemap_hover);
    EXPECT_EQ(tab.treemap_hover->node, small);
}

TEST_F(AppActions, ToastsLieBeneathAnOpenMenu) {
    scan_folder();
    // The scan's own toast is still on screen.
    ASSERT_FALSE(app->toasts.items.empty());
    ASSERT_TRUE(open_menu_on_first_row().has_value());
    int toast = -1;
    int menu = -1;
    const ImVector<ImGuiWindow*>& windows = GImGui->Windows;
    for (int i = 0; i < windows.Size; ++i) {
        if (std::string_view(windows[i]->Name) == "##toasts" &&
            windows[i]->LastFrameActive == ImGui::GetFrameCount()) {
            toast = i;
        } else if (std::string_view(windows[i]->Name) == kMenu) {
            menu = i;
        }
    }
    ASSERT_GE(toast, 0);
    ASSERT_GE(menu, 0);
    EXPECT_LT(toast, menu) << "later windows are drawn on top";
}

TEST_F(AppActions, EscapeGoesBackWhileADriveTypeQuestionWaitsInAnotherTab) {
    scan_folder();
    TabState& tab = app->active();
    tab.open_dir(node_named("big"), ui.now);
    app->detected_drive = DriveType::SSD;
    app->pending_drive_mode = DriveType::HDD;
    frame();
    ui.press_key(Key::Escape);
    frame();
    EXPECT_EQ(app->active().current_node, app->active().tree.root);
    EXPECT_EQ(app->pending_drive_mode, DriveType::HDD);

    // In an empty tab the question is on screen, and Escape answers it.
    ASSERT_TRUE(add_tab(app->tabs, app->active_tab, ui.now));
    frame();
    ui.press_key(Key::Escape);
    frame();
    EXPECT_FALSE(app->pending_drive_mode);
}

TEST_F(AppActions, WithTenTabsTheThemeToggleAndLanguageButtonKeepTheirClicks) {
    while (add_tab(app->tabs, app->active_tab, ui.now)) {
    }
    ASSERT_EQ(app->tabs.size(), 10u);
    frame();
    frame();
    const float right = ImGui::GetIO().DisplaySize.x;
    const Theme before = app->theme;
    click(ImVec2(right - 8 - 16, 22));
    EXPECT_NE(app->theme, before);
    EXPECT_EQ(app->active_tab, 9u);

    click(ImVec2(right - 8 - 32 - 4 - 16, 22));
    frame();
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 1);
    EXPECT_EQ(app->active_tab, 9u);
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

// A key the toolkit's text field reads, held for one frame and released in the next.
void tap(testing::UiDriver& ui, const std::function<void()>& frame, ImGuiKey key) {
    ui.hold_toolkit_key(key, true);
    frame();
    ui.hold_toolkit_key(key, false);
    frame();
}

TEST_F(AppActions, EachRenameStartsAfreshWithTheWholeNameSelected) {
    scan_folder();
    auto step = [this] { frame(); };
    for (int opening = 0; opening < 2; ++opening) {
        const auto at = open_menu_on_first_row();
        ASSERT_TRUE(at.has_value());
        click(ImVec2(at->x, at->y - (kMenuRowHeight + 2)));
        ASSERT_TRUE(app->active().rename);
        frame();
        frame();
        if (opening == 0) {
            // The last two letters selected, then the dialog cancelled.
            tap(ui, step, ImGuiKey_End);
            ImGui::GetIO().KeyShift = true;
            tap(ui, step, ImGuiKey_LeftArrow);
            tap(ui, step, ImGuiKey_LeftArrow);
            ImGui::GetIO().KeyShift = false;
            ui.press_key(Key::Escape);
            frame();
            ASSERT_FALSE(app->active().rename);
        }
    }
    ui.type("renamed2");
    frame();
    ui.press_key(Key::Enter);
    frame();
    EXPECT_FALSE(app->active().rename);
    EXPECT_TRUE(fs::exists(folder / "renamed2/inside.bin"));
    EXPECT_FALSE(fs::exists(folder / "big"));
}

// The top of the caret of the text field being edited: the toolkit hands it to the system's input
// method every frame.
ImVec2 caret_top() {
    return GImGui->PlatformImePos;
}

// The bounding box of the vertices painted in `color` in the named window on the row of the text
// field being edited, found through its caret: the window's own border and the buttons below lie
// further than a frame's height from it, whichever way the toolkit draws a line.
std::optional<ImRect> edited_field_box(const char* window_name, ImU32 color) {
    const ImGuiWindow* window = ImGui::FindWindowByName(window_name);
    if (window == nullptr) {
        return std::nullopt;
    }
    const float middle = caret_top().y + ImGui::GetFontSize() / 2;
    return testing::vertex_box(*window->DrawList, [&](const ImDrawVert& vertex) {
        return vertex.col == color && std::abs(vertex.pos.y - middle) <= ImGui::GetFrameHeight();
    });
}

TEST_F(AppActions, TheRenameFieldIsOutlinedInTheThemesBorderColour) {
    scan_folder();
    // A 1-px line is drawn from a texture or as triangles, depending on the toolkit's set-up;
    // the window's border then lies at other distances from its edge.
    for (const bool textured_lines : {true, false}) {
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "dark " << dark << ", textured lines " << textured_lines);
            const Palette palette = Palette::for_theme(dark);
            apply_palette(palette, dark, ImGui::GetStyle(), app->installed_palette);
            ImGui::GetStyle().AntiAliasedLinesUseTex = textured_lines;
            app->active().rename = RenameState{node_named("small"), "small"};
            frame();
            frame();
            const std::optional<ImRect> outline =
                edited_field_box(kRenameWindow, to_imgui(palette.border));
            ASSERT_TRUE(outline.has_value());
            EXPECT_TRUE(outline->Contains(caret_top()));
            EXPECT_NEAR(outline->GetWidth(), kRenameFieldWidth, 3.0f);
            EXPECT_NEAR(outline->GetHeight(), ImGui::GetFrameHeight(), 3.0f);
            app->active().rename.reset();
            frame();
        }
    }
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

TEST_F(AppActions, ClicksOnAConfirmationKeepTheHistoryPanelOpen) {
    ASSERT_TRUE(app->history);
    scan_folder();
    ASSERT_EQ(app->history->entries().size(), 1u);
    app->history_open = true;
    frame();
    // Shows the dialog, then clicks its confirm button.
    auto confirm = [this](const char* window) {
        frame();
        frame();
        const auto button = painted_box(window, to_imgui(Color32::hex(0xF43F5E)));
        ASSERT_TRUE(button.has_value()) << window;
        click(testing::center(*button));
    };

    // Deleting the entry, then clearing, each confirmed with a click on the dialog's button.
    app->pending_delete = app->history->entries()[0].id;
    confirm("Удалить из истории?##moss_dialog");
    EXPECT_FALSE(app->pending_delete);
    EXPECT_TRUE(app->history->entries().empty());
    EXPECT_TRUE(app->history_open);
    app->clear_pending = true;
    confirm("Очистить историю?##moss_dialog");
    EXPECT_FALSE(app->clear_pending);
    EXPECT_TRUE(app->history_open);

    // Beside the dialog, on its darkened backdrop and outside the strip: the panel closes, the
    // question stays.
    app->clear_pending = true;
    frame();
    frame();
    click(ImVec2(100, 400));
    EXPECT_FALSE(app->history_open);
    EXPECT_TRUE(app->clear_pending);
}

}  // namespace
}  // namespace moss
