// Keyboard navigation in whole frames of the application: Tab and the arrows move the focus over
// every control, Space and Enter click the focused one, and the shortcuts and text fields keep
// their keys. The toolkit sees keys as the window's backend hands them over (its key array).
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app_frames_support.h"
#include "gui/headless_context_support.h"
#include "gui/headless_support.h"
#include "gui/ui_driver_support.h"
#include "gui/welcome/welcome_layout.h"

namespace moss {
namespace {

constexpr float kWidth = 1200.0f;

// The focused control's rectangle, on screen; none when the focus is hidden or its control was
// not drawn in the last frame.
std::optional<ImRect> focus_rect() {
    const ImGuiContext& g = *GImGui;
    if (g.NavId == 0 || g.NavWindow == nullptr || g.NavDisableHighlight || !g.NavIdIsAlive) {
        return std::nullopt;
    }
    return ImGui::WindowRectRelToAbs(g.NavWindow, g.NavWindow->NavRectRel[g.NavLayer]);
}

bool same_rect(const ImRect& a, ImVec2 min, ImVec2 size) {
    const auto near = [](float x, float y) { return x > y - 1.5f && x < y + 1.5f; };
    return near(a.Min.x, min.x) && near(a.Min.y, min.y) && near(a.GetWidth(), size.x) &&
           near(a.GetHeight(), size.y);
}

class KeyboardNav : public testing::ScannedAppFrames {
  protected:
    // A key held for one frame and let go in the next, as a hand presses it. `shell` is the
    // press the shell's own key list reports, for keys the application reads there.
    void press(ImGuiKey key, std::optional<KeyPress> shell = std::nullopt, bool shift = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyShift = shift;
        io.KeysDown[io.KeyMap[key]] = true;
        frame(shell ? std::vector<KeyPress>{*shell} : std::vector<KeyPress>{});
        io.KeysDown[io.KeyMap[key]] = false;
        io.KeyShift = false;
        frame();
    }

    // Tabs until the focused control's rectangle is the wanted one; false when a whole round
    // does not reach it.
    bool tab_until(const std::function<bool(const ImRect&)>& wanted) {
        for (int i = 0; i < 40; ++i) {
            press(ImGuiKey_Tab);
            if (const std::optional<ImRect> rect = focus_rect(); rect && wanted(*rect)) {
                return true;
            }
        }
        return false;
    }
    bool tab_to(ImVec2 min, ImVec2 size) {
        return tab_until([&](const ImRect& rect) { return same_rect(rect, min, size); });
    }
    bool tab_to_size(ImVec2 size) {
        return tab_until([&](const ImRect& rect) {
            return rect.GetWidth() == size.x && rect.GetHeight() == size.y;
        });
    }

    // A click somewhere on the central panel that hits no control, to give it the focus.
    void click_panel() {
        pointer(ImVec2(300, 45), true);
        pointer(ImVec2(300, 45), false);
        pointer(ImVec2(-1, -1), false);
    }
};

TEST_F(KeyboardNav, TabToTheHistoryCloseButtonAndSpaceClosesThePanel) {
    for (const ImGuiKey activate : {ImGuiKey_Space, ImGuiKey_Enter}) {
        frame({KeyPress{Key::H, true, false}});
        ASSERT_TRUE(app_->history_open);
        // The close button: 32 px square, 12 px from the strip's right edge, in the title row.
        ASSERT_TRUE(tab_until([](const ImRect& rect) {
            return std::abs(rect.Min.x - (kWidth - 12 - 32)) < 1.5f && rect.GetWidth() == 32;
        }));
        EXPECT_TRUE(app_->history_open);
        press(activate,
              activate == ImGuiKey_Enter ? std::optional(KeyPress{Key::Enter}) : std::nullopt);
        EXPECT_FALSE(app_->history_open) << "key " << activate;
    }
}

// A saved scan's card needs the pointer's place to tell Load from Delete: from the keyboard it
// does nothing.
TEST_F(KeyboardNav, AHistoryCardActivatedFromTheKeyboardDoesNothing) {
    ASSERT_EQ(app_->history->entries().size(), 1u);
    frame({KeyPress{Key::H, true, false}});
    ASSERT_TRUE(tab_to_size(ImVec2(368, 88)));
    const std::size_t tabs = app_->tabs.size();
    press(ImGuiKey_Space);
    press(ImGuiKey_Enter, KeyPress{Key::Enter});
    EXPECT_TRUE(app_->history_open);
    EXPECT_EQ(app_->tabs.size(), tabs);
    EXPECT_FALSE(app_->pending_delete);
}

// Controls that count a click on the button's release take Space as well: "Clear History".
TEST_F(KeyboardNav, AClickOnReleaseAlsoComesFromTheKeyboard) {
    frame({KeyPress{Key::H, true, false}});
    ASSERT_TRUE(tab_to_size(ImVec2(368, 36)));
    EXPECT_FALSE(app_->clear_pending);
    press(ImGuiKey_Space);
    EXPECT_TRUE(app_->clear_pending);
}

TEST_F(KeyboardNav, HeaderControlsTakeTheFocusAndEnterOrSpaceClicksThem) {
    click_panel();
    // From the header's right end: 8 px margin, History 32, 4, Rescan 32, 8, then the view
    // switch's segments of 72 × 28 px, 4 px apart, Pyramid first.
    const float pyramid = kWidth - 8 - 32 - 4 - 32 - 8 - 72;
    const float sunburst = pyramid - 4 - 72;
    const float middle = 67;  // the header's middle line
    ASSERT_TRUE(tab_to(ImVec2(sunburst, middle - 14), ImVec2(72, 28)));
    press(ImGuiKey_Enter, KeyPress{Key::Enter});
    EXPECT_EQ(app_->active().view_mode, ViewMode::Sunburst);
    // The right arrow moves to the neighbour; Space clicks it.
    press(ImGuiKey_RightArrow);
    ASSERT_TRUE(focus_rect());
    EXPECT_TRUE(same_rect(*focus_rect(), ImVec2(pyramid, middle - 14), ImVec2(72, 28)));
    press(ImGuiKey_Space);
    EXPECT_EQ(app_->active().view_mode, ViewMode::Pyramid);
    // Tab follows the reading order: Shift+Tab goes back to Sunburst, Tab twice on to Rescan.
    press(ImGuiKey_Tab, std::nullopt, true);
    EXPECT_TRUE(same_rect(*focus_rect(), ImVec2(sunburst, middle - 14), ImVec2(72, 28)));
    press(ImGuiKey_Tab);
    press(ImGuiKey_Tab);
    EXPECT_TRUE(same_rect(*focus_rect(), ImVec2(pyramid + 72 + 8, middle - 16), ImVec2(32, 32)));
}

// The header's controls hug its right end, yet Tab visits them as they read, from the left:
// the breadcrumbs, the filters, the view switch, Rescan, History.
TEST_F(KeyboardNav, TabCrossesTheHeaderFromLeftToRight) {
    struct Case {
        bool in_subfolder;  // the root's crumb is a button there
        const char* include;
        const char* exclude;
        // crumbs, a set filter's "×", "+" while a filter is unset, 3 views, 2 icons
        std::size_t controls;
    };
    for (const Case c : {Case{false, nullptr, nullptr, 6}, Case{false, "*.txt", nullptr, 7},
                         Case{false, "*.txt", "*.bin", 7}, Case{true, nullptr, "*.bin", 8}}) {
        SCOPED_TRACE(c.controls);
        TabState& tab = app_->active();
        if (c.in_subfolder) {
            for (const NodeIndex child : tab.tree.node(tab.tree.root).children()) {
                if (tab.tree.node(child).is_dir()) {
                    tab.open_dir(child, now_);
                }
            }
            ASSERT_NE(tab.current_node, tab.tree.root);
        }
        tab.include_pattern = c.include ? std::optional<std::string>(c.include) : std::nullopt;
        tab.exclude_pattern = c.exclude ? std::optional<std::string>(c.exclude) : std::nullopt;
        frame();
        click_panel();
        std::vector<ImRect> visited;
        for (int i = 0; i < 12; ++i) {
            press(ImGuiKey_Tab);
            const std::optional<ImRect> rect = focus_rect();
            // The header's row lies between the tab strip and the view.
            if (!rect || rect->Min.y < 40 || rect->Max.y > 92) {
                break;
            }
            visited.push_back(*rect);
        }
        ASSERT_EQ(visited.size(), c.controls);
        for (std::size_t i = 1; i < visited.size(); ++i) {
            EXPECT_GT(visited[i].Min.x, visited[i - 1].Max.x) << "control " << i;
        }
        // History, the last, ends 8 px from the window's right edge.
        EXPECT_NEAR(visited.back().Max.x, kWidth - 8, 1.5f);
    }
}

// When the window that held the focus is no longer drawn, Tab starts again from the first
// control of what is shown: the welcome page after Ctrl+T, the result of a loaded scan.
TEST_F(KeyboardNav, TabStartsAgainWhenTheFocusedWindowIsGone) {
    std::atomic<int> pickers{0};
    app_->folder_dialog = [&pickers] {
        ++pickers;
        return PickedFolder{};
    };
    click_panel();
    press(ImGuiKey_Tab);
    const std::optional<ImRect> first = focus_rect();
    ASSERT_TRUE(first);
    press(ImGuiKey_Tab);
    press(ImGuiKey_Tab);
    ASSERT_TRUE(focus_rect());

    // The two drive-mode cards, then Select Folder.
    frame({KeyPress{Key::T, true, false}});
    ASSERT_FALSE(app_->active().root_path);
    for (int i = 0; i < 3; ++i) {
        press(ImGuiKey_Tab);
    }
    press(ImGuiKey_Enter, KeyPress{Key::Enter});
    for (int i = 0; i < 500 && (pickers == 0 || app_->folder_picker); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frame();
    }
    EXPECT_EQ(pickers, 1);
    ASSERT_FALSE(app_->folder_picker);

    // Enter on the recent scan's card loads it in this tab; Tab then starts at the first control.
    ASSERT_TRUE(tab_to_size(ImVec2(kRecentCardWidth, kRecentCardHeight)));
    press(ImGuiKey_Enter, KeyPress{Key::Enter});
    ASSERT_TRUE(app_->active().root_path);
    press(ImGuiKey_Tab);
    ASSERT_TRUE(focus_rect());
    EXPECT_TRUE(same_rect(*focus_rect(), first->Min, first->GetSize()));
}

TEST_F(KeyboardNav, ShortcutsAndTextFieldsKeepTheirKeys) {
    TabState& tab = app_->active();
    for (const NodeIndex child : tab.tree.node(tab.tree.root).children()) {
        if (tab.tree.node(child).is_dir()) {
            tab.open_dir(child, now_);
        }
    }
    const NodeIndex opened = tab.current_node;
    ASSERT_NE(opened, tab.tree.root);
    click_panel();
    press(ImGuiKey_Tab);
    ASSERT_TRUE(focus_rect());
    // Escape still goes back a folder while a control has the focus.
    press(ImGuiKey_Escape, KeyPress{Key::Escape});
    EXPECT_EQ(tab.current_node, tab.tree.root);
    // Ctrl+Tab is no shortcut here and steps to no other window: the toolkit would dim the
    // window around an empty list while Ctrl is held.
    ImGuiWindow* focused = GImGui->NavWindow;
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = true;
    io.KeysDown[io.KeyMap[ImGuiKey_Tab]] = true;
    frame();
    io.KeysDown[io.KeyMap[ImGuiKey_Tab]] = false;
    frame();
    EXPECT_EQ(GImGui->NavWindowingTarget, nullptr);
    io.KeyCtrl = false;
    frame();
    EXPECT_EQ(GImGui->NavWindow, focused);

    // Tab into the history search: it edits the text, and Space is a character there.
    frame({KeyPress{Key::H, true, false}});
    bool editing = false;
    for (int i = 0; i < 10 && !editing; ++i) {
        press(ImGuiKey_Tab);
        editing = ImGui::GetIO().WantTextInput;
    }
    ASSERT_TRUE(editing);
    ImGui::GetIO().AddInputCharactersUTF8("a");
    frame();
    ImGui::GetIO().AddInputCharactersUTF8(" ");
    press(ImGuiKey_Space);
    EXPECT_EQ(app_->history_query, "a ");
    EXPECT_TRUE(app_->history_open);
    // Enter ends the editing and clicks nothing.
    press(ImGuiKey_Enter, KeyPress{Key::Enter});
    EXPECT_TRUE(app_->history_open);
    EXPECT_EQ(app_->history_query, "a ");
}

TEST_F(KeyboardNav, AFocusNobodyCanSeeClicksNothing) {
    // The focus the toolkit gives a window that opens is hidden: Space and Enter do nothing.
    frame({KeyPress{Key::H, true, false}});
    press(ImGuiKey_Space);
    press(ImGuiKey_Enter, KeyPress{Key::Enter});
    EXPECT_TRUE(app_->history_open);
    // A mouse click hides the focus again.
    press(ImGuiKey_Tab);
    ASSERT_TRUE(focus_rect());
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(kWidth - 200, 300);
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    EXPECT_FALSE(focus_rect());
    press(ImGuiKey_Space);
    EXPECT_TRUE(app_->history_open);
}

TEST_F(KeyboardNav, EscapeShowsNoFocusFrameOnlyTabAndTheArrowsDo) {
    app_->active().view_mode = ViewMode::Pyramid;
    frame();
    // A click on the list below its rows gives the list area the focus, unseen.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(600, 700);
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frame();
    ASSERT_NE(GImGui->NavWindow, nullptr);
    ASSERT_NE(std::string_view(GImGui->NavWindow->Name).find("##list_rows"),
              std::string_view::npos);
    ASSERT_FALSE(focus_rect());
    // Escape leaves the list area for the panel around it, without a frame around the list, and
    // the pointer's hover goes on.
    press(ImGuiKey_Escape, KeyPress{Key::Escape});
    EXPECT_FALSE(focus_rect());
    EXPECT_FALSE(GImGui->NavDisableMouseHover);
    // Once Tab or an arrow is used, the focus frame shows.
    for (const ImGuiKey key : {ImGuiKey_DownArrow, ImGuiKey_Tab}) {
        press(key);
        EXPECT_TRUE(focus_rect()) << key;
        // A click hides it again, and the Escape after it shows none.
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
        press(ImGuiKey_Escape, KeyPress{Key::Escape});
        EXPECT_FALSE(focus_rect()) << key;
    }
}

// While the treemap or the sunburst itself holds the focus, the tooltip of the item under the
// pointer stays beside the pointer; the toolkit would put it at the view's bottom-left corner,
// over the status bar.
TEST_F(KeyboardNav, AViewWithTheFocusKeepsItsTooltipAtThePointer) {
    for (const ViewMode mode : {ViewMode::Treemap, ViewMode::Sunburst}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TabState& tab = app_->active();
        tab.view_mode = mode;
        tab.invalidate_layout(now_);
        frame();
        click_panel();
        // Right of the middle along the view's middle line: a treemap cell, a sunburst ring.
        std::optional<ImVec2> item;
        for (float x = 610; x < kWidth && !item; x += 10) {
            pointer(ImVec2(x, 431), false);
            if (tab.treemap_hover || tab.sunburst_hover) {
                item = ImVec2(x, 431);
            }
        }
        ASSERT_TRUE(item);
        ASSERT_TRUE(tab_until([](const ImRect& rect) { return rect.GetWidth() == kWidth; }));
        const ImGuiWindow* tooltip = nullptr;
        for (const ImGuiWindow* window : GImGui->Windows) {
            if ((window->Flags & ImGuiWindowFlags_Tooltip) != 0 && window->Active) {
                tooltip = window;
            }
        }
        ASSERT_NE(tooltip, nullptr);
        EXPECT_GE(tooltip->Pos.x, item->x);
        EXPECT_LE(tooltip->Pos.x, item->x + 40);
        EXPECT_GE(tooltip->Pos.y, item->y - 20);
        EXPECT_LE(tooltip->Pos.y, item->y + 40);
        pointer(ImVec2(-1, -1), false);
    }
}

// The welcome page of a small window is cut off: no scroll bar, and neither the wheel nor a
// control focused below the edge scrolls it.
TEST_F(KeyboardNav, TheWelcomePageNeverScrolls) {
    frame({KeyPress{Key::W, true, false}});
    ASSERT_FALSE(app_->active().root_path);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(500, 600);
    frame();
    ImGuiWindow* page = nullptr;
    for (ImGuiWindow* window : GImGui->Windows) {
        const std::string_view name = window->Name;
        if (name.starts_with("##central/##welcome_") &&
            name.find('/', 10) == std::string_view::npos) {
            page = window;
        }
    }
    ASSERT_NE(page, nullptr);
    // There is more page than window: the drop zone is wider, a recent scan lies below it.
    ASSERT_GT(page->ContentSize.x, page->Size.x);
    ASSERT_GT(page->ContentSize.y, page->Size.y);
    const auto unscrolled = [page] {
        return !page->ScrollbarX && !page->ScrollbarY && page->Scroll.x == 0 && page->Scroll.y == 0;
    };
    EXPECT_TRUE(unscrolled());

    io.MousePos = ImVec2(250, 300);
    for (int i = 0; i < 3; ++i) {
        io.MouseWheel = -3;
        frame();
        EXPECT_TRUE(unscrolled());
    }
    io.MousePos = ImVec2(-1, -1);
    click_panel();
    for (int i = 0; i < 12; ++i) {
        press(ImGuiKey_Tab);
        EXPECT_TRUE(unscrolled()) << "after " << i + 1 << " tabs";
    }
}

// Next to the small tree, a folder three levels deep, one/two/three, and a chain of folders too
// long for the breadcrumbs to show whole.
class FocusGone : public KeyboardNav {
  protected:
    static constexpr const char* kLongChain =
        "chain/level_1/level_2/level_3/level_4/level_5/"
        "level_6/level_7/level_8/level_9/level_10";

    void write_data() override {
        KeyboardNav::write_data();
        data_.file("one/two/three/deep.bin", 3000);
        data_.file("one/two/other.bin", 300);
        data_.file("one/x/y.bin", 300);
        data_.file(std::string(kLongChain) + "/end.bin", 10);
    }

    NodeIndex child(NodeIndex of, std::string_view name) {
        const Tree& tree = app_->active().tree;
        for (const NodeIndex node : tree.node(of).children()) {
            if (tree.node(node).name() == name) {
                return node;
            }
        }
        ADD_FAILURE() << "no " << name;
        return of;
    }

    // Opens each folder of the relative path in turn, from the scanned folder.
    void open_path(const std::filesystem::path& path) {
        TabState& tab = app_->active();
        NodeIndex at = tab.tree.root;
        for (const std::filesystem::path& name : path) {
            at = child(at, name.native());
            tab.open_dir(at, now_);
        }
    }

    // Back to the scanned folder in the treemap, no filter set, the focus hidden.
    void start_over() {
        TabState& tab = app_->active();
        tab.open_dir(tab.tree.root, now_);
        tab.include_pattern.reset();
        tab.exclude_pattern.reset();
        tab.filter_input.reset();
        tab.view_mode = ViewMode::Treemap;
        tab.invalidate_layout(now_);
        frame();
        click_panel();
    }

    void use_theme(bool dark) {
        app_->dark = dark;
        app_->palette = Palette::for_theme(dark);
        apply_palette(app_->palette, dark, ImGui::GetStyle(), app_->installed_palette);
        frame();
    }

    // The ring of the focus mark drawn in the last frame, found by its colour among the vertices
    // that draw no letter in the focused control's window.
    std::optional<ImRect> drawn_mark() const {
        const ImGuiWindow* window = GImGui->NavWindow;
        if (window == nullptr || window->DrawList == nullptr) {
            return std::nullopt;
        }
        const ImU32 ring =
            to_imgui(focus_mark_colors(current_palette(app_->installed_palette)).ring);
        return testing::vertex_box(*window->DrawList, [ring](const ImDrawVert& vertex) {
            return vertex.col == ring && !testing::glyph_vertex(vertex);
        });
    }

    // The mark lies around the control, a few pixels out on every side; `room` tells how far the
    // area it is drawn in reaches (the ring keeps inside it, over the control where it must).
    static void expect_around(const ImRect& mark, const ImRect& control, const ImRect& room) {
        const auto expect_side = [](float drawn, float edge, float limit, float outward) {
            if ((limit - edge) * outward >= 4.0f) {
                const float out = (drawn - edge) * outward;
                EXPECT_GE(out, 2.0f) << "the ring touches the control at " << edge;
                EXPECT_LE(out, 5.0f) << "the ring lies far from the control at " << edge;
            } else {
                EXPECT_NEAR(drawn, limit, 1.5f) << "the ring leaves its area at " << edge;
            }
        };
        expect_side(mark.Min.x, control.Min.x, room.Min.x, -1.0f);
        expect_side(mark.Min.y, control.Min.y, room.Min.y, -1.0f);
        expect_side(mark.Max.x, control.Max.x, room.Max.x, +1.0f);
        expect_side(mark.Max.y, control.Max.y, room.Max.y, +1.0f);
    }

    void expect_marked(const ImRect& control) {
        const std::optional<ImRect> mark = drawn_mark();
        ASSERT_TRUE(mark) << "no focus mark";
        expect_around(*mark, control, GImGui->NavWindow->InnerClipRect);
    }
};

// Enter acts on the focused control and the control is gone from the next frame on. Tab then
// lands on a control at once, and that control shows the focus mark.
TEST_F(FocusGone, TabFindsAControlWhenTheFocusedOneIsGone) {
    enum class Gone { Breadcrumb, ChipClear, EditorApply, ListFolderRow };
    const NodeIndex one = child(app_->active().tree.root, "one");
    const auto in_header = [](const ImRect& rect) { return rect.Min.y > 40 && rect.Max.y < 92; };
    for (const Gone gone :
         {Gone::Breadcrumb, Gone::ChipClear, Gone::EditorApply, Gone::ListFolderRow}) {
        SCOPED_TRACE(static_cast<int>(gone));
        start_over();
        TabState& tab = app_->active();
        switch (gone) {
            case Gone::Breadcrumb:
                open_path("one/two/three");
                frame();
                click_panel();
                // The scanned folder's crumb, then the first folder's.
                press(ImGuiKey_Tab);
                press(ImGuiKey_Tab);
                ASSERT_TRUE(focus_rect() && in_header(*focus_rect()));
                press(ImGuiKey_Enter, KeyPress{Key::Enter});
                ASSERT_EQ(tab.current_node, one);
                break;
            case Gone::ChipClear:
                tab.include_pattern = "*.bin";
                frame();
                // The "×" is the narrowest control of the row.
                ASSERT_TRUE(tab_until(
                    [&](const ImRect& rect) { return in_header(rect) && rect.GetWidth() < 16; }));
                press(ImGuiKey_Enter, KeyPress{Key::Enter});
                ASSERT_FALSE(tab.include_pattern);
                break;
            case Gone::EditorApply:
                // "+", then its menu's first row, then the editor it opens.
                ASSERT_TRUE(tab_until([&](const ImRect& rect) {
                    return in_header(rect) && rect.GetWidth() == 24 && rect.GetHeight() == 20;
                }));
                press(ImGuiKey_Enter, KeyPress{Key::Enter});
                // The menu's row and the editor's field, each with the mark.
                ASSERT_TRUE(focus_rect());
                expect_marked(*focus_rect());
                press(ImGuiKey_Enter, KeyPress{Key::Enter});
                ASSERT_TRUE(tab.filter_input);
                ASSERT_TRUE(focus_rect());
                expect_marked(*focus_rect());
                frame({}, "*.bin");
                ASSERT_EQ(tab.filter_input, "*.bin");
                press(ImGuiKey_Enter, KeyPress{Key::Enter});
                ASSERT_EQ(tab.include_pattern, "*.bin");
                ASSERT_FALSE(tab.filter_input);
                break;
            case Gone::ListFolderRow: {
                tab.view_mode = ViewMode::Pyramid;
                frame();
                // A click below the rows gives the list the focus, unseen; the second row is
                // a folder whose own list is shorter.
                pointer(ImVec2(600, 700), true);
                pointer(ImVec2(600, 700), false);
                pointer(ImVec2(-1, -1), false);
                press(ImGuiKey_DownArrow);
                press(ImGuiKey_DownArrow);
                ASSERT_TRUE(focus_rect());
                const NodeIndex before = tab.current_node;
                press(ImGuiKey_Enter, KeyPress{Key::Enter});
                ASSERT_NE(tab.current_node, before);
                ASSERT_LT(tab.list_items.size(), 2u);
                break;
            }
        }
        press(ImGuiKey_Tab);
        const std::optional<ImRect> focused = focus_rect();
        ASSERT_TRUE(focused) << "Tab found no control";
        expect_marked(*focused);
    }
}

// Every stop of Tab across the header, the status bar and the view's controls shows the mark,
// in both themes: the crumbs and the overflow element of a deep folder, a chip's "×", "+", the
// view switch with the selected segment, Rescan, History, the status bar's options, the list's
// toggles.
TEST_F(FocusGone, EveryStopShowsTheMarkInBothThemes) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        use_theme(dark);
        start_over();
        TabState& tab = app_->active();
        open_path(kLongChain);
        tab.include_pattern = "*.bin";
        tab.view_mode = ViewMode::Pyramid;
        frame();
        std::vector<ImRect> stops;
        for (int i = 0; i < 30; ++i) {
            press(ImGuiKey_Tab);
            const std::optional<ImRect> rect = focus_rect();
            ASSERT_TRUE(rect) << "after " << i + 1 << " tabs";
            if (!stops.empty() && rect->Min.x == stops.front().Min.x &&
                rect->Min.y == stops.front().Min.y) {
                break;
            }
            stops.push_back(*rect);
            SCOPED_TRACE(GImGui->NavWindow->Name);
            expect_marked(*rect);
        }
        // Two crumbs and the overflow element at the least, "×", "+", three segments, two icons,
        // two status options and two toggles.
        EXPECT_GE(stops.size(), 15u);
    }
}

}  // namespace
}  // namespace moss
