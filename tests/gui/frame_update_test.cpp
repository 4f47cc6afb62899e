// The frame update driven through headless frames: finished scans, the folder picker, drops,
// shortcuts and the tab bar's, header's and rename's requests.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "app_frames_support.h"
#include "gui/central_panel.h"
#include "gui/header_actions.h"
#include "gui/intake.h"
#include "gui/tab_bar_actions.h"
#include "tree/event_support.h"

namespace moss {
namespace {

using testing::AppFrames;
using testing::TempDir;

// The index of the child of `parent` with this name.
std::optional<NodeIndex> child_named(const TabState& tab, NodeIndex parent, std::string_view name) {
    // Skips child indices the tree no longer contains before reading a name. The first match wins,
    // and nullopt means none matched.
    for (const NodeIndex child : tab.tree.node(parent).children()) {
        if (tab.tree.contains(child) && tab.tree.node(child).name() == name) {
            return child;
        }
    }
    return std::nullopt;
}

// Each test starts from a data folder of a.bin (1000 bytes), sub/b.bin (2000 bytes) and an empty
// folder. That makes 2 files, 3 folders counting the root, and 3000 bytes, the figures the
// announcement test expects.
class FrameUpdate : public AppFrames {
  protected:
    void SetUp() override {
        AppFrames::SetUp();
        data_.file("a.bin", 1000);
        data_.file("sub/b.bin", 2000);
        data_.folder("empty");
    }

    // An App whose active tab shows the finished scan of the data folder.
    std::unique_ptr<App> scanned_app() {
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a helper that
        // yields a value.
        auto app = make_app(data_.path());
        EXPECT_TRUE(run_until_scans_end(*app));
        return app;
    }

    std::size_t history_size(const App& app) const {
        // Zero when the App has no history, so tests that reset it can still compare.
        return app.history ? app.history->entries().size() : 0;
    }

    TempDir data_;
};

TEST_F(FrameUpdate, StartFolderIsScannedSavedAndAnnounced) {
    // The ".." is resolved, so the tab's root is the data folder itself.
    auto app = make_app(data_.path() / "sub" / "..");
    ASSERT_EQ(app->tabs.size(), 1u);
    EXPECT_TRUE(app->active().scanning);
    EXPECT_FALSE(app->active().hdd_mode);
    EXPECT_EQ(app->active().root_path, data_.path());
    ASSERT_TRUE(run_until_scans_end(*app));

    ASSERT_EQ(app->toasts.items.size(), 1u);
    EXPECT_EQ(app->toasts.items[0].kind, ToastKind::Success);
    // 3000 bytes / 1024 = 2.93 KiB.
    EXPECT_EQ(app->toasts.items[0].message, "Сканирование завершено: 2 файлов, 3 папок (2.93 KiB)");
    ASSERT_EQ(history_size(*app), 1u);
    const HistoryEntry& entry = app->history->entries()[0];
    EXPECT_EQ(entry.root_path, data_.path());
    EXPECT_EQ(entry.file_count, 2u);
    EXPECT_EQ(entry.dir_count, 3u);
    EXPECT_EQ(entry.total_size, 3000u);
    // The finished scan is stored as "<id>.bin" in the history folder.
    EXPECT_TRUE(std::filesystem::exists(app->history->history_dir() / (entry.id + ".bin")));
}

TEST_F(FrameUpdate, OnlyTheActiveTabsEndIsAnnouncedAndSaved) {
    auto app = make_app(data_.path());
    // The new tab becomes active, so the first tab's scan ends in the background with no toast and
    // no history.
    ASSERT_TRUE(add_tab(app->tabs, app->active_tab, Clock::now()));
    ASSERT_TRUE(run_until_scans_end(*app));
    EXPECT_TRUE(app->toasts.items.empty());
    EXPECT_EQ(history_size(*app), 0u);

    // The tab active when the frame began counts, even if the frame selects another one.
    app->active_tab = 0;
    app->tabs[0].start_scan(data_.path(), Clock::now(), std::chrono::system_clock::now());
    bool finished = false;
    // Each frame starts with tab 0 active, and the key press moves to tab 1 within the frame.
    // Exactly one toast and one save mean the tab active at the frame's start decides. The loop
    // gives up after 2000 × 5 ms.
    for (int i = 0; i < 2000 && !finished; ++i) {
        app->active_tab = 0;
        Frame frame = frame_at(Clock::now());
        frame.key_presses = {KeyPress{Key::Digit2, true, false}};
        run_frame(*app, frame);
        EXPECT_EQ(app->active_tab, 1u);
        finished = !app->tabs[0].scanning;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(app->toasts.items.size(), 1u);
    EXPECT_EQ(history_size(*app), 1u);
}

TEST_F(FrameUpdate, WithoutHistoryOnlyTheToastIsShown) {
    auto app = make_app(data_.path());
    app->history.reset();
    ASSERT_TRUE(run_until_scans_end(*app));
    EXPECT_EQ(app->toasts.items.size(), 1u);
    // Nothing was written into the history folder.
    std::error_code error;
    // The error_code overload makes a missing history folder yield no entries instead of throwing.
    for (const auto& entry :
         std::filesystem::directory_iterator(home_ / "data/mossgrange/history", error)) {
        EXPECT_NE(entry.path().extension(), ".bin");
    }
}

TEST_F(FrameUpdate, RepaintFollowsScansToastsAndTheOverlay) {
    auto app = make_app();
    // Each first frame of a new look opens windows and asks for one more at once.
    EXPECT_TRUE(run_frame(*app, Clock::now()).repaint.now);
    // The frame after a settled first frame asks for no repaint at all.
    Frame idle = run_frame(*app, Clock::now());
    EXPECT_FALSE(idle.repaint.now);
    EXPECT_FALSE(idle.repaint.after);

    // A scan in a background tab still drains at least every 100 ms.
    app->tabs[0].start_scan(data_.path(), Clock::now(), std::chrono::system_clock::now());
    ASSERT_TRUE(add_tab(app->tabs, app->active_tab, Clock::now()));
    // With the scan handle gone, no end event ever arrives and `scanning` stays true.
    app->tabs[0].scan.reset();  // keeps scanning without ever finishing
    // This frame shows the new tab for the first time and absorbs that look's immediate repaint.
    // Only the next frame shows the background rule.
    run_frame(*app, Clock::now());
    Frame background = run_frame(*app, Clock::now());
    EXPECT_FALSE(background.repaint.now);
    ASSERT_TRUE(background.repaint.after);
    EXPECT_EQ(*background.repaint.after, std::chrono::milliseconds(100));

    app->history_open = true;
    EXPECT_TRUE(run_frame(*app, Clock::now()).repaint.now);
}

TEST_F(FrameUpdate, AFrameThatLeavesEventsWaitingAsksForTheNextAtOnce) {
    auto app = make_app();
    // A background tab scans from a hand-fed channel holding more than a frame's share.
    TabState& tab = app->tabs[0];
    tab.start_scan(data_.path(), Clock::now(), std::chrono::system_clock::now());
    // The tab's events now come from this channel. One root plus 69,999 files makes 70,000 nodes.
    auto [tx, rx] = make_channel<ScanEvent>();
    tab.scan->events = std::move(rx);
    tx.send(test::new_dir(tab.scan_id, 0, NO_PARENT, "root"));
    for (NodeIndex i = 1; i < 70'000; ++i) {
        tx.send(test::file(tab.scan_id, i, 0, "f", 1));
    }
    // Later checks index app->tabs[0] instead of `tab`, since `add_tab` grows the vector.
    ASSERT_TRUE(add_tab(app->tabs, app->active_tab, Clock::now()));

    const Frame behind = run_frame(*app, Clock::now());
    EXPECT_TRUE(behind.repaint.now);
    // One frame takes 50,000 events. The 20,000 left make it ask for the next frame at once.
    EXPECT_EQ(app->tabs[0].tree.size(), 50'000u);
    // Caught up: back to the scan's 100 ms.
    const Frame caught_up = run_frame(*app, Clock::now());
    EXPECT_FALSE(caught_up.repaint.now);
    ASSERT_TRUE(caught_up.repaint.after);
    EXPECT_EQ(*caught_up.repaint.after, std::chrono::milliseconds(100));
    EXPECT_EQ(app->tabs[0].tree.size(), 70'000u);
    // The sender is still open and no end event was sent, so the scan goes on.
    EXPECT_TRUE(app->tabs[0].scanning);
}

TEST_F(FrameUpdate, TabBarActions) {
    auto app = make_app();
    const Instant now = Clock::now();
    struct CloseCase {
        std::size_t active;
        std::size_t close;
        std::size_t expected_active;
        std::size_t expected_count;
    };
    // Each case starts from 3 tabs. Closing a tab before the active one shifts the active index
    // down (1 closing 0 → 0). Closing the active last tab moves to the new last (2 → 1). An
    // out-of-range index (5) changes nothing.
    for (const CloseCase& c : std::vector<CloseCase>{
             {1, 0, 0, 2}, {1, 1, 1, 2}, {2, 2, 1, 2}, {0, 1, 0, 2}, {1, 5, 1, 3}}) {
        app->tabs.clear();
        for (int i = 0; i < 3; ++i) {
            app->tabs.emplace_back(now);
        }
        app->active_tab = c.active;
        apply_tab_bar_action(*app, TabBarAction{TabBarAction::CloseTab{c.close}}, now);
        EXPECT_EQ(app->active_tab, c.expected_active) << c.active << " closing " << c.close;
        EXPECT_EQ(app->tabs.size(), c.expected_count) << c.active << " closing " << c.close;
    }

    // Closing the only tab while it scans leaves a fresh one.
    app->tabs.erase(app->tabs.begin() + 1, app->tabs.end());
    app->active_tab = 0;
    app->tabs[0].start_scan(data_.path(), now, std::chrono::system_clock::now());
    apply_tab_bar_action(*app, TabBarAction{TabBarAction::CloseTab{0}}, now);
    ASSERT_EQ(app->tabs.size(), 1u);
    EXPECT_FALSE(app->tabs[0].scanning);
    EXPECT_FALSE(app->tabs[0].root_path);

    // A new tab becomes the active one, so at the limit the active index is 9.
    while (app->tabs.size() < kMaxTabs) {
        apply_tab_bar_action(*app, TabBarAction{TabBarAction::NewTab{}}, now);
    }
    EXPECT_EQ(app->active_tab, 9u);
    apply_tab_bar_action(*app, TabBarAction{TabBarAction::NewTab{}}, now);
    EXPECT_EQ(app->tabs.size(), kMaxTabs);
    // Selecting past the last tab is ignored.
    apply_tab_bar_action(*app, TabBarAction{TabBarAction::SelectTab{10}}, now);
    EXPECT_EQ(app->active_tab, 9u);
    apply_tab_bar_action(*app, TabBarAction{TabBarAction::SelectTab{3}}, now);
    EXPECT_EQ(app->active_tab, 3u);
}

TEST_F(FrameUpdate, ThemeAndLanguageChangesAreSavedAndAnnounced) {
    store_settings(R"({"theme": "Dark", "language": "English"})");
    auto app = make_app();
    const Palette before = app->palette;
    // Fills the icon cache so that emptying it by the theme change shows.
    icon_texture(app->icon_textures, 1.0f, Icon::Sun, 16, Color32::hex(0xFFFFFF));
    ASSERT_FALSE(app->icon_textures.textures.empty());

    apply_tab_bar_action(*app, TabBarAction{TabBarAction::SetTheme{Theme::System}}, Clock::now());
    EXPECT_EQ(app->theme, Theme::System);
    EXPECT_TRUE(app->dark);
    EXPECT_EQ(app->palette, before);
    // The palette stayed the same, yet the cached icon textures were dropped.
    EXPECT_TRUE(app->icon_textures.textures.empty());
    EXPECT_EQ(Config::load().theme, Theme::System);
    ASSERT_EQ(app->toasts.items.size(), 1u);
    EXPECT_EQ(app->toasts.items[0].message, "Theme: System");

    apply_tab_bar_action(*app, TabBarAction{TabBarAction::SetTheme{Theme::Light}}, Clock::now());
    EXPECT_FALSE(app->dark);
    EXPECT_TRUE(app->palette.light);

    apply_tab_bar_action(*app, TabBarAction{TabBarAction::SetLanguage{Language::Russian}},
                         Clock::now());
    EXPECT_EQ(Config::load().language, Language::Russian);
    // The message is built in the newly chosen language.
    EXPECT_EQ(
        app->toasts.items.back().message,
        std::string(translations_for(Language::Russian).text(Slot::language_label)) + ": Русский");
}

TEST_F(FrameUpdate, NoStoredLanguageStaysUnstored) {
    auto app = make_app();
    EXPECT_FALSE(app->config.language);
    // `on_exit` saves the config, and an unset language stays unset in what `Config::load` reads
    // back.
    app->on_exit();
    EXPECT_FALSE(Config::load().language);
}

TEST_F(FrameUpdate, PickedFolderFollowsTheTabRule) {
    struct Case {
        std::size_t tabs;
        bool tabs_hold_data;
        std::size_t expected_tabs;
        std::size_t expected_active;
    };
    // 1 empty tab is reused. 9 tabs with data get a tenth, which becomes active. At 10 tabs with
    // data, the active tab (4) takes the folder.
    for (const Case& c : std::vector<Case>{{1, false, 1, 0}, {9, true, 10, 9}, {10, true, 10, 4}}) {
        // The picker answers at once with "sub/". The trailing slash is gone from the stored root.
        auto app = make_app(std::nullopt, [this] {
            return PickedFolder{PickerRun::Outcome::Chosen, data_.path() / "sub/"};
        });
        while (app->tabs.size() < c.tabs) {
            app->tabs.emplace_back(Clock::now());
        }
        for (TabState& tab : app->tabs) {
            if (c.tabs_hold_data) {
                tab.root_path = "/somewhere";
            }
        }
        // Index 0 for a single tab, otherwise 4.
        app->active_tab = std::min<std::size_t>(4, c.tabs - 1);
        app->open_folder_dialog();
        ASSERT_TRUE(app->folder_picker);
        // The picker answers on another thread. Frames go on, up to 1000 × 2 ms, until it is
        // collected.
        for (int i = 0; i < 1000 && app->folder_picker; ++i) {
            run_frame(*app, Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(app->folder_picker);
        EXPECT_EQ(app->tabs.size(), c.expected_tabs) << c.tabs;
        EXPECT_EQ(app->active_tab, c.expected_active) << c.tabs;
        EXPECT_EQ(app->active().root_path, data_.path() / "sub") << c.tabs;
        EXPECT_FALSE(app->active().hdd_mode);
        EXPECT_EQ(app->detected_drive, DriveType::SSD);
        ASSERT_FALSE(app->toasts.items.empty());
        // The drive under the data folder is detected as an SSD here, and that detection is
        // announced.
        EXPECT_EQ(app->toasts.items[0].message, "Определён SSD — быстрое сканирование");
    }
}

TEST_F(FrameUpdate, PickedFolderUsesAHandChosenHddMode) {
    for (const bool manual : {true, false}) {
        auto app = make_app();
        app->drive_mode = DriveType::HDD;
        app->drive_mode_manual = manual;
        receive_picked_folder(*app, data_.path(), frame_at(Clock::now()));
        // A hand-chosen HDD mode is used as is. An automatic one gives way to detection, which
        // finds the SSD.
        EXPECT_EQ(app->active().hdd_mode, manual);
        EXPECT_EQ(app->toasts.items.at(0).message, manual
                                                       ? "Используется HDD режим (выбран вручную)"
                                                       : "Определён SSD — быстрое сканирование");
    }
}

TEST_F(FrameUpdate, PickerOpensOnceAndAlwaysAnswers) {
    std::atomic<int> calls{0};
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // Counts each picker start, blocks until the gate opens, then throws.
    auto app = make_app(std::nullopt, [&calls, opened]() -> PickedFolder {
        ++calls;
        opened.wait();
        throw std::runtime_error("the dialog broke");
    });
    app->open_folder_dialog();
    // The second request while the first is open starts no second picker, so `calls` stays 1.
    app->open_folder_dialog();
    run_frame(*app, Clock::now());
    EXPECT_TRUE(app->folder_picker);  // still open: frames go on
    gate.set_value();
    for (int i = 0; i < 1000 && app->folder_picker; ++i) {
        run_frame(*app, Clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(app->folder_picker);
    EXPECT_EQ(calls.load(), 1);
    // A failed picker is a cancel: nothing changes, nothing is said.
    EXPECT_FALSE(app->active().root_path);
    EXPECT_TRUE(app->toasts.items.empty());
    EXPECT_FALSE(app->detected_drive);
}

TEST_F(FrameUpdate, DropsGoToTheActiveTab) {
    auto app = make_app();
    app->drive_mode = DriveType::HDD;
    Frame frame = frame_at(Clock::now());
    // The first dropped path is taken, with its trailing slash dropped. Drops use `drive_mode` as
    // it stands, with no detection and no toast.
    frame.dropped_paths = {(data_.path() / "sub").string() + "/", data_.text()};
    run_frame(*app, frame);
    EXPECT_EQ(app->tabs.size(), 1u);
    EXPECT_EQ(app->active().root_path, data_.path() / "sub");
    EXPECT_TRUE(app->active().hdd_mode);
    EXPECT_TRUE(app->toasts.items.empty());
    EXPECT_FALSE(app->detected_drive);

    // The folder being scanned, written with a slash: ignored.
    app->active().scan.reset();  // keeps it scanning
    const std::uint64_t scan_id = app->active().scan_id;
    frame = frame_at(Clock::now());
    frame.dropped_paths = {(data_.path() / "sub").string() + "/"};
    run_frame(*app, frame);
    // The scan id is unchanged, so no new scan started.
    EXPECT_EQ(app->active().scan_id, scan_id);

    // A file: ignored. The same folder once its scan ended: scanned again.
    app->active().scanning = false;
    frame = frame_at(Clock::now());
    frame.dropped_paths = {(data_.path() / "a.bin").string()};
    run_frame(*app, frame);
    EXPECT_EQ(app->active().scan_id, scan_id);
    frame = frame_at(Clock::now());
    frame.dropped_paths = {(data_.path() / "sub").string()};
    run_frame(*app, frame);
    EXPECT_NE(app->active().scan_id, scan_id);
}

TEST_F(FrameUpdate, ShortcutsAct) {
    auto app = scanned_app();
    TabState& tab = app->active();
    const NodeIndex sub = child_named(tab, tab.tree.root, "sub").value();
    tab.open_dir(sub, Clock::now());
    app->toasts.items.clear();

    Frame frame = frame_at(Clock::now());
    // Together these presses in one frame bring the view back from sub to the root and open the
    // history.
    frame.key_presses = {KeyPress{Key::Escape}, KeyPress{Key::Backspace},
                         KeyPress{Key::H, true, false}};
    run_frame(*app, frame);
    EXPECT_EQ(app->active().current_node, app->active().tree.root);
    EXPECT_TRUE(app->history_open);

    frame = frame_at(Clock::now());
    // One press rescans tab 0 and the other opens a second tab. The toasts were cleared, so the
    // rescan's announcement is first.
    frame.key_presses = {KeyPress{Key::R, true, false}, KeyPress{Key::T, true, false}};
    run_frame(*app, frame);
    EXPECT_EQ(app->tabs.size(), 2u);
    EXPECT_TRUE(app->tabs[0].scanning);
    EXPECT_EQ(app->toasts.items.at(0).message, "Пересканирование...");

    frame = frame_at(Clock::now());
    frame.key_presses = {KeyPress{Key::W, true, false}};
    run_frame(*app, frame);
    EXPECT_EQ(app->tabs.size(), 1u);
}

TEST_F(FrameUpdate, HeaderActions) {
    auto app = scanned_app();
    TabState& tab = app->active();
    const Frame frame = frame_at(Clock::now());
    const NodeIndex sub = child_named(tab, tab.tree.root, "sub").value();
    const NodeIndex file = child_named(tab, tab.tree.root, "a.bin").value();
    tab.treemap_hover = CellRef{file, tab.tree.root};

    // A file and an index outside the tree are both refused as targets, and the view stays at the
    // root.
    for (const NodeIndex target : {file, NodeIndex{999}}) {
        apply_header_action(*app, HeaderAction{HeaderAction::NavigateTo{target}}, frame);
        EXPECT_EQ(tab.current_node, tab.tree.root);
    }
    apply_header_action(*app, HeaderAction{HeaderAction::NavigateTo{sub}}, frame);
    EXPECT_EQ(tab.current_node, sub);
    EXPECT_EQ(tab.back_stack, std::vector<NodeIndex>{tab.tree.root});
    EXPECT_TRUE(tab.treemap_hover);  // the breadcrumbs keep the hover

    apply_header_action(*app, HeaderAction{HeaderAction::SetViewMode{ViewMode::Sunburst}}, frame);
    EXPECT_EQ(tab.view_mode, ViewMode::Sunburst);
    EXPECT_TRUE(tab.relayout_due);

    // Opens an empty input for an exclude pattern.
    apply_header_action(*app, HeaderAction{HeaderAction::BeginFilterInput{true}}, frame);
    EXPECT_EQ(tab.filter_input_kind, kExcludeFilterInput);
    EXPECT_EQ(tab.filter_input, "");
    apply_header_action(*app, HeaderAction{HeaderAction::EditFilterText{"*.bin"}}, frame);
    EXPECT_EQ(tab.filter_input, "*.bin");
    apply_header_action(*app, HeaderAction{HeaderAction::ApplyFilter{"*", true}}, frame);
    EXPECT_EQ(tab.exclude_pattern, "*");
    EXPECT_FALSE(tab.filter_input);
    apply_header_action(*app, HeaderAction{HeaderAction::EditFilterText{"lost"}}, frame);
    // With no input open, edited text is dropped.
    EXPECT_FALSE(tab.filter_input);
    apply_header_action(*app, HeaderAction{HeaderAction::ApplyFilter{"*", false}}, frame);
    // An include pattern of "*" matches everything, so no include pattern is kept.
    EXPECT_FALSE(tab.include_pattern);
    apply_header_action(*app, HeaderAction{HeaderAction::ApplyFilter{"a*", false}}, frame);
    EXPECT_EQ(tab.include_pattern, "a*");
    apply_header_action(*app, HeaderAction{HeaderAction::ClearIncludeFilter{}}, frame);
    apply_header_action(*app, HeaderAction{HeaderAction::ClearExcludeFilter{}}, frame);
    EXPECT_FALSE(tab.include_pattern);
    EXPECT_FALSE(tab.exclude_pattern);

    apply_header_action(*app, HeaderAction{HeaderAction::ToggleHistory{}}, frame);
    EXPECT_TRUE(app->history_open);

    app->toasts.items.clear();
    apply_header_action(*app, HeaderAction{HeaderAction::Rescan{}}, frame);
    EXPECT_TRUE(tab.scanning);
    EXPECT_EQ(tab.view_mode, ViewMode::Sunburst);
    // The rescan keeps the view mode and announces itself once.
    EXPECT_EQ(app->toasts.items.size(), 1u);

    TabState& fresh = app->tabs.emplace_back(Clock::now());
    app->active_tab = 1;
    // A tab with no root has nothing to rescan: no scan and no new toast.
    apply_header_action(*app, HeaderAction{HeaderAction::Rescan{}}, frame);
    EXPECT_FALSE(fresh.scanning);
    EXPECT_EQ(app->toasts.items.size(), 1u);
}

TEST_F(FrameUpdate, RenameOnlyWithAnAcceptableNewName) {
    auto app = scanned_app();
    TabState& tab = app->active();
    const NodeIndex file = child_named(tab, tab.tree.root, "a.bin").value();
    data_.file("taken.bin", 5);
    Toasts toasts;

    // Refused in turn: empty, "." and "..", a slash, an embedded NUL (the 3-byte string), its own
    // name, and a sibling's name. Each leaves the tree, the dirty flag and the disk as they were.
    for (const std::string& name :
         {std::string(""), std::string("."), std::string(".."), std::string("x/y"),
          std::string("x\0y", 3), std::string("a.bin"), std::string("taken.bin")}) {
        tab.dirty = false;
        EXPECT_FALSE(rename_node(tab, file, name, toasts)) << name;
        EXPECT_EQ(tab.tree.node(file).name(), "a.bin");
        EXPECT_FALSE(tab.dirty);
    }
    // taken.bin still holds its 5 bytes, so it was not overwritten.
    EXPECT_EQ(testing::read_text(data_ / "taken.bin").size(), 5u);
    EXPECT_FALSE(rename_node(tab, 999, "new.bin", toasts));

    EXPECT_TRUE(rename_node(tab, file, "renamed.bin", toasts));
    EXPECT_EQ(tab.tree.node(file).name(), "renamed.bin");
    EXPECT_TRUE(tab.dirty);
    EXPECT_TRUE(tab.relayout_due);
    // The file on disk moved too.
    EXPECT_TRUE(std::filesystem::exists(data_ / "renamed.bin"));
    EXPECT_FALSE(std::filesystem::exists(data_ / "a.bin"));

    // Gone from the disk: nothing happens.
    std::filesystem::remove(data_ / "renamed.bin");
    // With the file gone from the disk, the rename fails and the tree keeps its last name.
    EXPECT_FALSE(rename_node(tab, file, "again.bin", toasts));
    EXPECT_EQ(tab.tree.node(file).name(), "renamed.bin");
}

TEST_F(FrameUpdate, RenameDialogWaitsInItsTabAndEscapeCancelsIt) {
    auto app = scanned_app();
    app->active().rename = RenameState{1, "typed"};
    app->tabs.emplace_back(Clock::now());
    app->active_tab = 1;
    Frame frame = frame_at(Clock::now());
    // Escape in tab 1 does not cancel the dialog that waits in tab 0.
    frame.key_presses = {KeyPress{Key::Escape}};
    run_frame(*app, frame);
    ASSERT_TRUE(app->tabs[0].rename);
    EXPECT_EQ(app->tabs[0].rename->name, "typed");

    app->active_tab = 0;
    // A frame without keys leaves the dialog open.
    run_frame(*app, Clock::now());
    EXPECT_TRUE(app->tabs[0].rename);
    frame = frame_at(Clock::now());
    frame.key_presses = {KeyPress{Key::Escape}};
    run_frame(*app, frame);
    EXPECT_FALSE(app->tabs[0].rename);
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

using testing::AppFrames;
using testing::TempDir;

// An empty data folder per test, filled by the test itself.
class WelcomeRequests : public AppFrames {
  protected:
    TempDir data_;
};

TEST_F(WelcomeRequests, ReopenModeToastsAndHistory) {
    data_.file("x.bin", 10);
    auto app = make_app(data_.path());
    ASSERT_TRUE(run_until_scans_end(*app));
    ASSERT_TRUE(app->history && app->history->entries().size() == 1);
    const std::string id = app->history->entries()[0].id;
    const Frame frame = frame_at(Clock::now());

    // A fresh tab receives the reopened scan; no new tab is made for it.
    ASSERT_TRUE(add_tab(app->tabs, app->active_tab, Clock::now()));
    apply_welcome_action(*app, WelcomeAction{WelcomeAction::LoadHistory{id}}, frame);
    // Still 2 tabs: the fresh active tab received the scan.
    EXPECT_EQ(app->tabs.size(), 2u);
    EXPECT_EQ(app->active().root_path, data_.path());
    // Loaded from history, not scanned again.
    EXPECT_FALSE(app->active().scanning);

    app->toasts.items.clear();
    apply_welcome_action(*app, WelcomeAction{WelcomeAction::ModeSelected{DriveType::HDD}}, frame);
    apply_welcome_action(*app, WelcomeAction{WelcomeAction::ShowHistory{}}, frame);
    // Only the mode change is announced. Showing the history adds no toast.
    ASSERT_EQ(app->toasts.items.size(), 1u);
    EXPECT_EQ(app->toasts.items[0].message, "Выбран режим HDD");
    EXPECT_TRUE(app->history_open);
}

TEST_F(WelcomeRequests, DriveTypeQuestionWaitsAndEscapeCancelsIt) {
    auto app = make_app();
    app->detected_drive = DriveType::SSD;
    app->pending_drive_mode = DriveType::HDD;
    run_frame(*app, Clock::now());
    EXPECT_EQ(app->pending_drive_mode, DriveType::HDD);  // waiting for an answer

    // Escape answers it with a cancel: the mode stays and nothing is said.
    Frame frame = frame_at(Clock::now());
    frame.key_presses = {KeyPress{Key::Escape}};
    run_frame(*app, frame);
    EXPECT_FALSE(app->pending_drive_mode);
    EXPECT_EQ(app->drive_mode, DriveType::SSD);
    // The mode stays unmarked as hand-chosen, so later picks still detect the drive.
    EXPECT_FALSE(app->drive_mode_manual);
    EXPECT_TRUE(app->toasts.items.empty());
}

TEST_F(WelcomeRequests, ClickingAnInactiveTabSelectsIt) {
    auto app = make_app();
    ASSERT_TRUE(add_tab(app->tabs, app->active_tab, Clock::now()));
    ImGuiIO& io = ImGui::GetIO();
    // Release, press, release over three frames makes a full click. Since tab 0 becomes active,
    // the point (20, 40) lies on the first tab.
    for (const bool down : {false, true, false}) {
        io.MousePos = ImVec2(20, 40);
        io.MouseDown[0] = down;
        run_frame(*app, Clock::now());
    }
    EXPECT_EQ(app->active_tab, 0u);
    // Selecting a tab neither adds nor closes one.
    EXPECT_EQ(app->tabs.size(), 2u);
}

}  // namespace
}  // namespace moss
