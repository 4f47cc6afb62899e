// The header and the status bar drawn in headless frames, driven by the pointer and keys. A small
// stand-in for the shell carries out the header's filter and navigation requests.
#include <gtest/gtest.h>

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "gui/header/header.h"
#include "gui/headless_support.h"
#include "gui/mod.h"
#include "gui/palette.h"
#include "gui/views.h"

namespace moss {
namespace {

class Panels : public testing::HeadlessFrames {
  protected:
    void SetUp() override {
        HeadlessFrames::SetUp();
        app_ = std::make_unique<App>(loader());
        app_->tabs.emplace_back(Instant{});
        TabState& tab = app_->active();
        tab.root_path = "/tmp/data";
        // data → a → b → c → d, each a folder; the view stands in d.
        const char* names[] = {"data", "alpha", "beta", "gamma", "delta"};
        for (NodeIndex i = 0; i < 5; ++i) {
            Node folder;
            folder.name = names[i];
            folder.is_dir = true;
            folder.children = std::vector<NodeIndex>{};
            folder.size = 1024;
            folder.disk_size = 4096;
            if (i > 0) {
                folder.parent = i - 1;
            }
            tab.tree.push_node(folder);
            if (i > 0) {
                tab.tree.append_child(i - 1, i);
            }
        }
        tab.current_node = 4;
    }

    TabState& tab() { return app_->active(); }

    // One frame: the header in a 44-px child and the status bar in a 32-px child, as the shell
    // lays them out. Returns the header's request, carried out like the shell does.
    std::optional<HeaderAction> frame(ImVec2 mouse, bool down = false,
                                      std::vector<KeyPress> keys = {},
                                      const char* typed = nullptr) {
        if (typed != nullptr) {
            ImGui::GetIO().AddInputCharactersUTF8(typed);
        }
        time_ += 0.05;
        std::optional<HeaderAction> slot;
        run_frame(time_, mouse, down, [&](Frame& f) {
            f.key_presses = keys;
            f.now = Instant{} + std::chrono::seconds(100);
            ImGui::SetNextItemWidth(200);
            other_field_ = ImGui::GetID("##other");
            ImGui::InputText("##other", &other_text_);
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::BeginChild("##header", ImVec2(header_width_, 44));
            show_header(*app_, f, slot);
            ImGui::EndChild();
            ImGui::BeginChild("##status", ImVec2(header_width_, 32));
            ImGui::PushID("status_bar_row");
            file_size_pill_ = ImGui::GetID("file_size_pill");
            ImGui::PopID();
            show_status_bar(*app_, f);
            ImGui::EndChild();
            ImGui::PopStyleVar();
        });
        if (slot) {
            carry_out(*slot);
        }
        return slot;
    }

    std::optional<HeaderAction> click(ImVec2 at) {
        frame(at);
        frame(at, true);
        return frame(at, false);
    }

    void carry_out(const HeaderAction& action) {
        TabState& t = tab();
        const Instant now{};
        if (auto* go = std::get_if<HeaderAction::NavigateTo>(&action.value)) {
            t.navigate_to(go->node, now);
        } else if (auto* begin = std::get_if<HeaderAction::BeginFilterInput>(&action.value)) {
            t.filter_input_kind = begin->exclude ? kExcludeFilterInput : kIncludeFilterInput;
            t.filter_input = "";
        } else if (auto* edit = std::get_if<HeaderAction::EditFilterText>(&action.value)) {
            if (t.filter_input) {
                t.filter_input = edit->text;
            }
        } else if (auto* apply = std::get_if<HeaderAction::ApplyFilter>(&action.value)) {
            if (apply->exclude) {
                t.set_exclude_filter(apply->pattern);
            } else {
                t.set_include_filter(apply->pattern);
            }
            t.filter_input.reset();
        } else if (std::holds_alternative<HeaderAction::CancelFilterInput>(action.value)) {
            t.filter_input.reset();
        } else if (std::holds_alternative<HeaderAction::ClearIncludeFilter>(action.value)) {
            t.include_pattern.reset();
        } else if (std::holds_alternative<HeaderAction::ClearExcludeFilter>(action.value)) {
            t.exclude_pattern.reset();
        } else if (auto* view = std::get_if<HeaderAction::SetViewMode>(&action.value)) {
            t.view_mode = view->mode;
        }
    }

    // Sweeps the pointer along a line until the item is hovered; its position, or none.
    std::optional<ImVec2> find(ImGuiID id, float y, float from = 0, float to = 1200) {
        for (float x = from; x < to; x += 3) {
            frame(ImVec2(x, y));
            if (ImGui::GetCurrentContext()->HoveredIdPreviousFrame == id ||
                ImGui::GetCurrentContext()->HoveredId == id) {
                return ImVec2(x + 2, y);
            }
        }
        return std::nullopt;
    }

    // The header child starts below the other field: window padding 8, the field's frame height
    // and the item spacing. Measured once a frame has set the font.
    float header_middle() {
        frame(ImVec2(-1, -1));
        return 8 + ImGui::GetFrameHeight() + ImGui::GetStyle().ItemSpacing.y + 22;
    }

    ImGuiID active_id() const { return ImGui::GetCurrentContext()->ActiveId; }

    std::unique_ptr<App> app_;
    float header_width_ = 1184;
    double time_ = 1.0;
    std::string other_text_;
    ImGuiID other_field_ = 0;
    ImGuiID file_size_pill_ = 0;
};

// The "+" button: right edge 8 + 1184, then History 32, 4, Rescan 32, 8, three segments and two
// gaps (224), 8; the button is 24 px wide.
constexpr float kPlusX = 8 + 1184 - 32 - 4 - 32 - 8 - 224 - 8 - 12;

TEST_F(Panels, AddIncludeFilterByTypingAndEnter) {
    const float y = header_middle();
    frame(ImVec2(-1, -1));
    EXPECT_EQ(click(ImVec2(kPlusX, y)), std::nullopt);
    frame(ImVec2(-1, -1));
    // The menu opens below the button; its first row is "+ Include".
    std::optional<HeaderAction> begun;
    for (float dy = 14; dy < 40 && !begun; dy += 4) {
        frame(ImVec2(kPlusX + 20, y + dy));
        const ImGuiContext* g = ImGui::GetCurrentContext();
        if (g->HoveredWindow != nullptr && (g->HoveredWindow->Flags & ImGuiWindowFlags_Popup) &&
            g->HoveredId != 0) {
            begun = click(ImVec2(kPlusX + 20, y + dy));
        }
    }
    ASSERT_TRUE(begun);
    EXPECT_EQ(*begun, HeaderAction{HeaderAction::BeginFilterInput{false}});
    ASSERT_EQ(tab().filter_input, "");
    // The field takes the focus without a click; one character gives one request.
    frame(ImVec2(-1, -1));
    frame(ImVec2(-1, -1));
    EXPECT_EQ(frame(ImVec2(-1, -1), false, {}, "*"),
              HeaderAction{HeaderAction::EditFilterText{"*"}});
    EXPECT_EQ(frame(ImVec2(-1, -1)), std::nullopt);
    frame(ImVec2(-1, -1), false, {}, ".txt");
    EXPECT_EQ(tab().filter_input, "*.txt");
    EXPECT_EQ(frame(ImVec2(-1, -1), false, {KeyPress{Key::Enter}}),
              (HeaderAction{HeaderAction::ApplyFilter{"*.txt", false}}));
    EXPECT_EQ(tab().include_pattern, "*.txt");
    EXPECT_FALSE(tab().filter_input);
}

TEST_F(Panels, ChipCrossClearsTheFilter) {
    tab().include_pattern = "*.txt";
    const float y = header_middle();
    // The chip ends 4 px left of the "+" button; its "×" is its right end.
    std::optional<HeaderAction> cleared;
    for (float x = kPlusX - 17; x > kPlusX - 120 && !cleared; x -= 3) {
        cleared = click(ImVec2(x, y));
    }
    ASSERT_TRUE(cleared);
    EXPECT_EQ(*cleared, HeaderAction{HeaderAction::ClearIncludeFilter{}});
    EXPECT_FALSE(tab().include_pattern);
}

TEST_F(Panels, EditorKeysBelongToTheFocusedField) {
    tab().filter_input = "*.log";
    tab().filter_input_kind = kExcludeFilterInput;
    frame(ImVec2(-1, -1));
    frame(ImVec2(-1, -1));
    ASSERT_NE(active_id(), 0u);
    const ImGuiID editor = active_id();
    // A click into another field keeps its focus over the following frames.
    click(ImVec2(50, 8 + ImGui::GetFrameHeight() / 2));
    for (int i = 0; i < 3; ++i) {
        frame(ImVec2(-1, -1));
    }
    EXPECT_EQ(active_id(), other_field_);
    // Enter and Escape typed there do not touch the editor.
    EXPECT_EQ(frame(ImVec2(-1, -1), false, {KeyPress{Key::Enter}}), std::nullopt);
    EXPECT_EQ(frame(ImVec2(-1, -1), false, {KeyPress{Key::Escape}}), std::nullopt);
    EXPECT_EQ(tab().filter_input, "*.log");
    EXPECT_NE(active_id(), editor);
}

TEST_F(Panels, EscapeCancelsAndEmptyEnterCancels) {
    tab().filter_input = "";
    frame(ImVec2(-1, -1));
    frame(ImVec2(-1, -1));
    EXPECT_EQ(frame(ImVec2(-1, -1), false, {KeyPress{Key::Enter}}),
              HeaderAction{HeaderAction::CancelFilterInput{}});
    tab().filter_input = "abc";
    frame(ImVec2(-1, -1));
    frame(ImVec2(-1, -1));
    EXPECT_EQ(frame(ImVec2(-1, -1), false, {KeyPress{Key::Escape}}),
              HeaderAction{HeaderAction::CancelFilterInput{}});
    EXPECT_FALSE(tab().include_pattern);
}

TEST_F(Panels, ViewSwitchAndNothingWhileScanning) {
    const float y = header_middle();
    // "Sunburst" is the middle segment.
    const float sunburst_x = kPlusX + 12 + 8 + 72 + 4 + 36;
    tab().scanning = true;
    EXPECT_EQ(click(ImVec2(sunburst_x, y)), std::nullopt);
    tab().scanning = false;
    EXPECT_EQ(click(ImVec2(sunburst_x, y)),
              HeaderAction{HeaderAction::SetViewMode{ViewMode::Sunburst}});
    // The current segment asks for nothing.
    EXPECT_EQ(click(ImVec2(sunburst_x, y)), std::nullopt);
}

TEST_F(Panels, CrumbClickAndOverflowPopup) {
    // Long middle folders do not fit the breadcrumbs' 513 px (1184 with both filters set).
    tab().include_pattern = "a";
    tab().exclude_pattern = "b";
    for (NodeIndex i = 1; i <= 3; ++i) {
        tab().tree.set_name(i, std::string(40, static_cast<char>('k' + i)));
    }
    const float y = header_middle();
    // The overflow element follows the root crumb; find it by sweeping.
    std::optional<ImVec2> overflow;
    for (float x = 40; x < 260 && !overflow; x += 3) {
        frame(ImVec2(x, y));
        const ImGuiContext* g = ImGui::GetCurrentContext();
        if (g->HoveredId != 0 && g->MouseCursor == ImGuiMouseCursor_Hand) {
            const std::optional<HeaderAction> action = click(ImVec2(x, y));
            if (action) {
                // The root crumb comes first: it asks to go to the root.
                EXPECT_EQ(*action, HeaderAction{HeaderAction::NavigateTo{0}});
                tab().navigate_to(4, Instant{});
                continue;
            }
            overflow = ImVec2(x, y);
        }
    }
    ASSERT_TRUE(overflow);
    // The popup is open: the whole chain, each crumb but the current one clickable.
    frame(ImVec2(-1, -1));
    ImGuiWindow* popup = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && std::string(window->Name).rfind("##crumb_popup_", 0) == 0) {
            popup = window;
        }
    }
    ASSERT_NE(popup, nullptr);
    // A click on an empty part of the header closes it.
    click(ImVec2(600, y));
    frame(ImVec2(-1, -1));
    EXPECT_FALSE(popup->Active);
    // Opened again, a crumb inside it navigates and closes it.
    click(*overflow);
    frame(ImVec2(-1, -1));
    ASSERT_TRUE(popup->Active);
    const float row_y = popup->Pos.y + popup->Size.y / 2;
    std::optional<HeaderAction> went;
    for (float x = popup->Pos.x + 20; x < popup->Pos.x + popup->Size.x && !went; x += 4) {
        went = click(ImVec2(x, row_y));
    }
    ASSERT_TRUE(went);
    EXPECT_EQ(*went, HeaderAction{HeaderAction::NavigateTo{0}});
    frame(ImVec2(-1, -1));
    EXPECT_FALSE(popup->Active);
}

TEST_F(Panels, SizePillsSwapTheMode) {
    EXPECT_EQ(tab().size_mode, SizeMode::DiskSize);
    frame(ImVec2(-1, -1));
    const float status_middle = header_middle() + 22 + 16;
    const std::optional<ImVec2> pill = find(file_size_pill_, status_middle);
    ASSERT_TRUE(pill);
    click(*pill);
    EXPECT_EQ(tab().size_mode, SizeMode::FileSize);
    EXPECT_FALSE(tab().laid_out_rect);
    // The selected one changes nothing.
    tab().dirty = false;
    click(*pill);
    EXPECT_EQ(tab().size_mode, SizeMode::FileSize);
    EXPECT_FALSE(tab().dirty);
}

ImGuiWindow* active_window_named(std::string_view prefix) {
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && std::string_view(window->Name).substr(0, prefix.size()) == prefix) {
            return window;
        }
    }
    return nullptr;
}

TEST_F(Panels, SkippedFoldersListOpensOnHoverAndClosesAfterGrace) {
    tab().skipped.push_back(
        SkippedEntry{"/tmp/data/proc", "proc", SkipReason::virtual_filesystem("proc"), {}});
    const float status_middle = header_middle() + 22 + 16;
    // Hovering the count opens the list from the next frame on.
    ImVec2 count;
    ImGuiWindow* popup = nullptr;
    for (float x = 300; x < 1190 && popup == nullptr; x += 4) {
        frame(ImVec2(x, status_middle));
        popup = active_window_named("##skipped_popup_");
        count = ImVec2(x, status_middle);
    }
    ASSERT_NE(popup, nullptr);
    // (A new window learns its size in its first frame.)
    frame(count);
    // It opens upwards above the count.
    EXPECT_LE(popup->Pos.y + popup->Size.y, status_middle);
    // Onto the list: it stays open well past the grace time.
    const ImVec2 on_popup(popup->Pos.x + 10, popup->Pos.y + popup->Size.y / 2);
    for (int i = 0; i < 12; ++i) {
        frame(on_popup);
    }
    EXPECT_TRUE(popup->Active);
    // Away from both: still there within 0.3 s, gone after it.
    frame(ImVec2(5, 5));
    frame(ImVec2(5, 5));
    EXPECT_TRUE(popup->Active);
    for (int i = 0; i < 8; ++i) {
        frame(ImVec2(5, 5));
    }
    EXPECT_FALSE(popup->Active);
}

// The smallest window, 400 px wide, leaves the header 384 px, nearly all of it for the controls.
// The breadcrumbs keep to the room left of them, and a click on the path never reaches the filter
// button that lay under it.
TEST_F(Panels, NarrowHeaderKeepsThePathLeftOfItsControls) {
    header_width_ = 384;
    const float y = header_middle();
    // From the right edge (8 + 384): History 32, 4, Rescan 32, 8, three segments and two gaps
    // (224), 8; then the 24-px "+" button.
    const float plus_left = 8 + 384 - 308 - 24;
    frame(ImVec2(-1, -1));
    const ImGuiWindow* header = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && std::string(window->Name).find("##header") != std::string::npos) {
            header = window;
        }
    }
    ASSERT_NE(header, nullptr);
    const Palette palette = current_palette(app_->installed_palette);
    const ImU32 path_colors[] = {to_imgui(palette.text), to_imgui(palette.accent),
                                 to_imgui(palette.text_muted)};
    float path_right = 0;
    int path_vertices = 0;
    for (const ImDrawVert& v : header->DrawList->VtxBuffer) {
        if (testing::glyph_vertex(v) && std::find(std::begin(path_colors), std::end(path_colors),
                                                  v.col) != std::end(path_colors)) {
            path_right = std::max(path_right, v.pos.x);
            ++path_vertices;
        }
    }
    // The current folder's name, cut: "…" alone would be one glyph of four vertices.
    EXPECT_GT(path_vertices, 4) << "something of the path is shown";
    EXPECT_LE(path_right, plus_left - 8) << "path text over the controls";
    // A click anywhere on the drawn path is the path's (the root crumb navigates) or nothing.
    for (float x = 8; x <= path_right; x += 2) {
        tab().current_node = 4;
        const std::optional<HeaderAction> action = click(ImVec2(x, y));
        EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 0) << "at x " << x;
        if (action) {
            EXPECT_TRUE(std::holds_alternative<HeaderAction::NavigateTo>(action->value));
        }
    }
    // The "+" button itself still opens the menu.
    tab().current_node = 4;
    click(ImVec2(plus_left + 12, y));
    EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 1);
}

// The header's own window of the last frame.
const ImGuiWindow* header_window() {
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (window->Active && std::string(window->Name).find("##header") != std::string::npos) {
            return window;
        }
    }
    return nullptr;
}

struct Span {
    float min = 1e9f;
    float max = -1e9f;
    void take(float x) {
        min = std::min(min, x);
        max = std::max(max, x);
    }
    bool empty() const { return min > max; }
};

// In the smallest window every header control lies inside the 384-px row, whatever filters are
// set or being typed; long patterns are shortened, and each chip's "×" still clears its filter.
TEST_F(Panels, SmallestWindowKeepsEveryHeaderControlInsideTheRow) {
    header_width_ = 384;
    const float y = header_middle();
    const std::string long_include = "*.a_rather_long_include_pattern";
    const std::string long_exclude = "*.another_long_exclude_pattern";
    struct Case {
        const char* name;
        bool include;
        bool exclude;
        std::optional<std::uint8_t> editor;
    };
    const Case cases[] = {
        {"both filters set", true, true, {}},
        {"include set, exclude being typed", true, false, kExcludeFilterInput},
        {"include being typed", false, false, kIncludeFilterInput},
        {"exclude set", false, true, {}},
    };
    const Palette palette = current_palette(app_->installed_palette);
    for (const Case& c : cases) {
        tab().include_pattern = c.include ? std::optional(long_include) : std::nullopt;
        tab().exclude_pattern = c.exclude ? std::optional(long_exclude) : std::nullopt;
        tab().filter_input = c.editor ? std::optional<std::string>("*.typed") : std::nullopt;
        tab().filter_input_kind = c.editor.value_or(0);
        frame(ImVec2(-1, -1));
        frame(ImVec2(-1, -1));
        const ImGuiWindow* header = header_window();
        ASSERT_NE(header, nullptr);
        // Everything drawn: fills, icons and texts.
        Span drawn;
        Span danger;
        for (const ImDrawVert& v : header->DrawList->VtxBuffer) {
            drawn.take(v.pos.x);
            if (!testing::glyph_vertex(v) && v.col == to_imgui(palette.danger)) {
                danger.take(v.pos.x);
            }
        }
        EXPECT_GE(drawn.min, 8) << c.name;
        EXPECT_LE(drawn.max, 8 + 384) << c.name;
        // The exclude chip or editor is drawn whole: at least its sign, "…" and "×".
        if (c.exclude || c.editor == kExcludeFilterInput) {
            ASSERT_FALSE(danger.empty()) << c.name;
            EXPECT_GE(danger.max - danger.min, 50) << c.name;
        }
    }
    // The "×" of each shortened chip: 8 px in from the chip's right edge.
    tab().include_pattern = long_include;
    tab().exclude_pattern = long_exclude;
    tab().filter_input.reset();
    frame(ImVec2(-1, -1));
    Span danger;
    for (const ImDrawVert& v : header_window()->DrawList->VtxBuffer) {
        if (!testing::glyph_vertex(v) && v.col == to_imgui(palette.danger)) {
            danger.take(v.pos.x);
        }
    }
    ASSERT_FALSE(danger.empty());
    EXPECT_EQ(click(ImVec2(danger.max - 13, y)), HeaderAction{HeaderAction::ClearExcludeFilter{}});
    // The include chip ends 4 px before where the exclude chip began.
    EXPECT_EQ(click(ImVec2(danger.min - 4 - 13, y)),
              HeaderAction{HeaderAction::ClearIncludeFilter{}});
    EXPECT_FALSE(tab().include_pattern);
    EXPECT_FALSE(tab().exclude_pattern);
}

// Ten levels of long names in a 1000-px window: the overflow popup lies inside the window, and
// the last hidden folder and the current one, at the chain's far end, can be reached.
TEST_F(Panels, DeepChainOverflowPopupStaysInsideTheWindow) {
    ImGui::GetIO().DisplaySize = ImVec2(1000, 700);
    header_width_ = 984;
    TabState& t = tab();
    for (NodeIndex i = 5; i <= 10; ++i) {
        Node folder;
        folder.is_dir = true;
        folder.children = std::vector<NodeIndex>{};
        folder.parent = i - 1;
        t.tree.push_node(folder);
        t.tree.append_child(i - 1, i);
    }
    for (NodeIndex i = 1; i <= 10; ++i) {
        t.tree.set_name(i, "level_" + std::to_string(i) + "_a_rather_long_folder_name_here");
    }
    t.current_node = 10;
    const float y = header_middle();
    // The overflow element follows the root crumb, which asks to go to the root.
    bool opened = false;
    for (float x = 40; x < 300 && !opened; x += 3) {
        frame(ImVec2(x, y));
        const ImGuiContext* g = ImGui::GetCurrentContext();
        if (g->HoveredId != 0 && g->MouseCursor == ImGuiMouseCursor_Hand) {
            opened = !click(ImVec2(x, y));
            t.navigate_to(10, Instant{});
        }
    }
    ASSERT_TRUE(opened);
    frame(ImVec2(-1, -1));
    const ImGuiWindow* popup = active_window_named("##crumb_popup_");
    ASSERT_NE(popup, nullptr);
    EXPECT_GE(popup->Pos.x, 0);
    EXPECT_GE(popup->Pos.y, 0);
    EXPECT_LE(popup->Pos.x + popup->Size.x, 1000);
    EXPECT_LE(popup->Pos.y + popup->Size.y, 700);
    // Below the element, clear of the header's controls.
    EXPECT_GT(popup->Pos.y, y);
    // The current folder's strong label is drawn inside the popup.
    const Palette palette = current_palette(app_->installed_palette);
    Span current;
    for (const ImDrawVert& v : popup->DrawList->VtxBuffer) {
        if (testing::glyph_vertex(v) && v.col == to_imgui(palette.text)) {
            current.take(v.pos.x);
        }
    }
    ASSERT_FALSE(current.empty());
    EXPECT_GE(current.min, popup->Pos.x);
    EXPECT_LE(current.max, popup->Pos.x + popup->Size.x);
    // The last hidden folder, level 9, takes the pointer and a click goes there.
    const int node = 9;
    const ImGuiID level_9 = ImHashStr("##crumb", 0, ImHashData(&node, sizeof node, popup->ID));
    std::optional<ImVec2> found;
    for (float row_y = popup->Pos.y + 10; row_y < popup->Pos.y + popup->Size.y && !found;
         row_y += 6) {
        for (float x = popup->Pos.x + 10; x < popup->Pos.x + popup->Size.x && !found; x += 8) {
            frame(ImVec2(x, row_y));
            if (ImGui::GetCurrentContext()->HoveredId == level_9) {
                found = ImVec2(x, row_y);
            }
        }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(click(*found), HeaderAction{HeaderAction::NavigateTo{9}});
    frame(ImVec2(-1, -1));
    EXPECT_FALSE(popup->Active);
}

// A chain of short names too deep for a window of the least height: the popup keeps to the
// window and scrolls, so the current folder at the chain's end can still be reached.
TEST_F(Panels, OverflowPopupTallerThanTheWindowScrolls) {
    ImGui::GetIO().DisplaySize = ImVec2(1000, 300);
    header_width_ = 984;
    TabState& t = tab();
    constexpr NodeIndex kLast = 1000;
    for (NodeIndex i = 5; i <= kLast; ++i) {
        Node folder;
        folder.name = "d";
        folder.is_dir = true;
        folder.children = std::vector<NodeIndex>{};
        folder.parent = i - 1;
        t.tree.push_node(folder);
        t.tree.append_child(i - 1, i);
    }
    t.current_node = kLast;
    const float y = header_middle();
    bool opened = false;
    for (float x = 20; x < 200 && !opened; x += 2) {
        frame(ImVec2(x, y));
        const ImGuiContext* g = ImGui::GetCurrentContext();
        if (g->HoveredId != 0 && g->MouseCursor == ImGuiMouseCursor_Hand) {
            opened = !click(ImVec2(x, y));
            t.navigate_to(kLast, Instant{});
        }
    }
    ASSERT_TRUE(opened);
    frame(ImVec2(-1, -1));
    ImGuiWindow* popup = active_window_named("##crumb_popup_");
    ASSERT_NE(popup, nullptr);
    EXPECT_GE(popup->Pos.y, 0);
    EXPECT_LE(popup->Pos.y + popup->Size.y, 300);
    EXPECT_LE(popup->Pos.x + popup->Size.x, 1000);
    ASSERT_GT(popup->ScrollMax.y, 0);
    // The wheel over the popup brings its last row, the current folder, into view.
    const ImVec2 inside(popup->Pos.x + popup->Size.x / 2, popup->Pos.y + popup->Size.y / 2);
    for (int i = 0; i < 40 && popup->Scroll.y < popup->ScrollMax.y; ++i) {
        ImGui::GetIO().MouseWheel = -5;
        frame(inside);
    }
    frame(inside);
    EXPECT_EQ(popup->Scroll.y, popup->ScrollMax.y);
    const ImU32 text = to_imgui(current_palette(app_->installed_palette).text);
    Span current;
    for (const ImDrawVert& v : popup->DrawList->VtxBuffer) {
        if (testing::glyph_vertex(v) && v.col == text) {
            current.take(v.pos.y);
        }
    }
    ASSERT_FALSE(current.empty());
    EXPECT_GE(current.min, popup->Pos.y);
    EXPECT_LE(current.max, popup->Pos.y + popup->Size.y);
}

}  // namespace
}  // namespace moss
