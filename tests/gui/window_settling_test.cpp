// Whether the toolkit's windows have settled: frames are asked for until a window that appears
// under a still pointer has taken its hover, and no longer; a window that stays out of sight asks
// for none.
#include "gui/window_changes.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string_view>

#include "gui/ui_driver_support.h"

namespace moss {
namespace {

// A panel over the whole display, as the window's panels lie, holding `content`.
void panel(const std::function<void()>& content) {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration);
    content();
    ImGui::End();
}

// A window that measures its size in its first frame, its corner at `at`.
void measured_window(const char* name, ImVec2 at, ImVec2 content) {
    ImGui::SetNextWindowPos(at);
    ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::Dummy(content);
    ImGui::End();
}

const char* hovered_name() {
    return GImGui->HoveredWindow != nullptr ? GImGui->HoveredWindow->Name : "";
}

TEST(WindowSettling, FramesGoOnUntilTheHoverHasSettledAndNoLonger) {
    struct Case {
        const char* name;
        std::function<void()> opened;  // drawn from the frame it opens on, beside the panel
        const char* hovered_at_end;
    };
    const ImVec2 pointer(100, 100);
    const Case cases[] = {
        {"a window that measures itself, opening at the pointer",
         [&] { measured_window("menu", pointer, ImVec2(150, 100)); }, "menu"},
        {"a window of a set size, opening at the pointer",
         [&] {
             ImGui::SetNextWindowPos(ImVec2(pointer.x - 10, pointer.y - 10));
             ImGui::SetNextWindowSize(ImVec2(150, 100));
             ImGui::Begin("sized", nullptr, ImGuiWindowFlags_NoDecoration);
             ImGui::End();
         },
         "sized"},
        {"a tooltip, which never takes the pointer",
         [] {
             ImGui::BeginTooltip();
             ImGui::TextUnformatted("tip");
             ImGui::EndTooltip();
         },
         "panel"},
        {"a window that measures itself away from the pointer",
         [] { measured_window("aside", ImVec2(600, 500), ImVec2(50, 50)); }, "panel"},
        {"a child area scrolled out of sight, which the toolkit keeps hidden",
         [] {
             panel([] {
                 ImGui::SetCursorScreenPos(ImVec2(0, 2000));
                 ImGui::BeginChild("##hidden_child", ImVec2(100, 100));
                 ImGui::EndChild();
             });
         },
         "panel"},
    };
    for (const Case& c : cases) {
        testing::UiDriver ui(ImVec2(800, 600));
        ui.move_pointer(pointer);
        WindowSettling settling;
        bool open = false;
        const auto run = [&] {
            bool unsettled = false;
            ui.run([&](Frame&) {
                panel([] {});
                if (open) {
                    c.opened();
                }
                unsettled = toolkit_windows_unsettled(settling);
            });
            return unsettled;
        };
        // The panel alone settles, and then asks for nothing.
        for (int i = 0; i < 5 && run(); ++i) {
        }
        ASSERT_FALSE(run()) << c.name;

        // The frame the window opens in and those it asks for, as the shell draws them.
        open = true;
        int frames = 1;
        while (run() && frames < 10) {
            ++frames;
        }
        EXPECT_LT(frames, 10) << c.name;
        EXPECT_STREQ(hovered_name(), c.hovered_at_end) << c.name;
        // Settled: one more frame changes nothing and asks for nothing.
        EXPECT_FALSE(run()) << c.name;
        EXPECT_STREQ(hovered_name(), c.hovered_at_end) << c.name;
    }
}

}  // namespace
}  // namespace moss
