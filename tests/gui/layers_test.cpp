#include "gui/layers.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "gui/frame.h"
#include "gui/headless_context_support.h"

namespace moss {
namespace {

// Position of a window in the toolkit's display order (later is drawn on top).
int display_rank(const char* name) {
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    for (int i = 0; i < context.Windows.Size; ++i) {
        if (std::string_view(context.Windows[i]->Name) == name) {
            return i;
        }
    }
    return -1;
}

TEST(Layers, WindowsStackByLayerNotByDrawingOrder) {
    testing::start_headless_context(ImVec2(400, 300));

    // Drawn in the frame's step order: a menu, dialogs, the overlay, a toast, then a panel
    // clicked to the front.
    struct Placed {
        const char* name;
        std::optional<Layer> layer;
        InLayer place = InLayer::InOrder;
    };
    const Placed windows[] = {
        {"menu", Layer::Popups},
        {"first dialog", Layer::Dialogs},
        {"second dialog", Layer::Dialogs},
        {"overlay", Layer::HistoryOverlay},
        {"toast", Layer::Popups, InLayer::Beneath},
        {"panel", std::nullopt},
    };
    for (int frame_number = 0; frame_number < 2; ++frame_number) {
        Frame frame;
        ImGui::NewFrame();
        for (const Placed& window : windows) {
            ImGui::Begin(window.name);
            if (window.layer) {
                place_in_layer(frame, *window.layer, window.place);
            } else {
                ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
            }
            ImGui::End();
        }
        apply_layers(frame);
        EXPECT_TRUE(frame.layered_windows.empty());
        ImGui::EndFrame();
    }
    EXPECT_LT(display_rank("panel"), display_rank("toast"));
    // The toast lies under the menu of its layer, drawn before it or not.
    EXPECT_LT(display_rank("toast"), display_rank("menu"));
    EXPECT_LT(display_rank("menu"), display_rank("overlay"));
    EXPECT_LT(display_rank("overlay"), display_rank("first dialog"));
    // Within a layer the order of placing holds.
    EXPECT_LT(display_rank("first dialog"), display_rank("second dialog"));
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace moss
