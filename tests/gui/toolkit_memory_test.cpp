// The toolkit's memory as the window sets it up: small and large blocks hold what is written into
// them and go back whole, and a frame that paints far more than a huge page works through it.
#include "platform/gui/toolkit_memory.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <cstring>

#include "gui/headless_context_support.h"

namespace moss {
namespace {

class ToolkitMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        ImGui::GetAllocatorFunctions(&alloc_, &free_, &user_);
        use_toolkit_memory();
    }
    void TearDown() override { ImGui::SetAllocatorFunctions(alloc_, free_, user_); }

    ImGuiMemAllocFunc alloc_ = nullptr;
    ImGuiMemFreeFunc free_ = nullptr;
    void* user_ = nullptr;
};

TEST_F(ToolkitMemory, BlocksOfEverySizeHoldTheirBytes) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, (std::size_t{1} << 20) - 1,
                                   std::size_t{1} << 20, (std::size_t{5} << 20) + 3}) {
        auto* block = static_cast<unsigned char*>(ImGui::MemAlloc(size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
        std::memset(block, 0xA5, size);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[size - 1], 0xA5);
        ImGui::MemFree(block);
    }
    ImGui::MemFree(nullptr);
}

TEST_F(ToolkitMemory, AFrameOfManyVertices) {
    moss::testing::start_headless_context(ImVec2(800, 600));
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetForegroundDrawList();
        for (int i = 0; i < 200'000; ++i) {
            const float x = static_cast<float>(i % 800);
            list->AddRectFilled(ImVec2(x, 1), ImVec2(x + 1, 2), IM_COL32(1, 2, 3, 255));
        }
        ImGui::Render();
        EXPECT_GE(ImGui::GetDrawData()->TotalVtxCount, 800'000);
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace moss
