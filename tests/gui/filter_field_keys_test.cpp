// Backspace typed into the filter field edits it and does not go back a folder; outside a text
// field it still does. The whole frame update runs, shortcuts included.
#include <gtest/gtest.h>

#include "gui/headless_support.h"
#include "gui/mod.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

// Builds an App whose tab holds two folders, "data" (node 0) containing "inner" (node 1), and
// starts inside "inner". A Backspace that goes back therefore shows up as current_node 0.
class FilterFieldKeys : public testing::HeadlessFrames {
  protected:
    void SetUp() override {
        HeadlessFrames::SetUp();
        ::setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_.path() / "data").c_str(), 1);
        CreationContext context{ImGui::GetStyle(), loader()};
        app_ = create_app(context, std::nullopt);
        TabState& tab = app_->active();
        tab.root_path = "/tmp/data";
        for (NodeIndex i = 0; i < 2; ++i) {
            Node folder;
            folder.name = i == 0 ? "data" : "inner";
            folder.is_dir = true;
            folder.children = std::vector<NodeIndex>{};
            if (i > 0) {
                folder.parent = 0;
            }
            tab.tree.push_node(folder);
        }
        tab.tree.append_child(0, 1);
        tab.navigate_to(1, Instant{});
        ImGuiIO& io = ImGui::GetIO();
        // Slot 300 is the index this fixture picks in the toolkit's KeysDown table, and KeyMap
        // tells the toolkit to read that slot as its Backspace.
        io.KeyMap[ImGuiKey_Backspace] = kBackspace;
    }

    // A whole frame update; `backspace` presses the key for the toolkit and the shortcuts.
    void update(bool backspace = false, const char* typed = nullptr) {
        ImGuiIO& io = ImGui::GetIO();
        if (typed != nullptr) {
            io.AddInputCharactersUTF8(typed);
        }
        // The slot is written on every update, so update(true) holds the key for that one frame
        // and the next plain update releases it.
        io.KeysDown[kBackspace] = backspace;
        io.DeltaTime = 0.05f;
        // The pointer is kept off-screen so no hover or click reaches the widgets.
        io.MousePos = ImVec2(-1, -1);
        Frame frame;
        frame.fonts = &fonts_;
        // Each frame is one second later than the last, so the frame clock always moves forward.
        frame.now = Instant{} + std::chrono::seconds(++seconds_);
        if (backspace) {
            frame.key_presses.push_back(KeyPress{Key::Backspace});
        }
        ImGui::NewFrame();
        app_->update(frame);
        ImGui::Render();
    }

    static constexpr int kBackspace = 300;
    testing::TempDir home_;
    std::unique_ptr<App> app_;
    int seconds_ = 0;
};

TEST_F(FilterFieldKeys, BackspaceInTheFieldKeepsTheFolder) {
    TabState& tab = app_->active();
    tab.filter_input = "";
    // Two empty frames let the field take the keyboard focus before any characters are typed.
    update();
    update();
    update(false, "ab");
    update();
    ASSERT_EQ(tab.filter_input, "ab");
    update(true);
    update();
    // The folder is unchanged and one letter is gone: the Backspace went only to the field.
    EXPECT_EQ(tab.current_node, 1u);
    EXPECT_EQ(tab.filter_input, "a");
}

TEST_F(FilterFieldKeys, BackspaceOutsideAFieldGoesBack) {
    update();
    // With no filter field open, the same key press moves to the parent folder, node 0.
    update(true);
    EXPECT_EQ(app_->active().current_node, 0u);
}

}  // namespace
}  // namespace moss
