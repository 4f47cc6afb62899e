// The window shell on the virtual display: its wake-up, used by the folder picker's thread,
// outlives the shell safely, input sent all at once reaches the toolkit a change at a time, and a
// font texture taller than the driver makes leaves the one it had.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include "gui/atlas_glyphs.h"
#include "platform/gui/glfw_shell.h"
#include "screen/screen_support.h"
#include "screen/virtual_display_support.h"

namespace moss {
namespace {

int g_errors = 0;  // the window system's error callback cannot carry a context

// A shell's own 300 × 200 window on a virtual display of the test's own.
class ShellOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        auto screen = screen::VirtualDisplay::start();
        ASSERT_TRUE(screen.has_value()) << screen.error();
        screen_ = std::move(*screen);
    }

    static Result<std::unique_ptr<GlfwShell>, std::string> open(const char* title, float y) {
        WindowDescription description;
        description.title = title;
        description.x = 1500;
        description.y = y;
        description.width = 300;
        description.height = 200;
        return GlfwShell::open(description);
    }

    std::unique_ptr<screen::VirtualDisplay> screen_;
};

TEST_F(ShellOnScreen, AWakeEndsAWaitAndDoesNothingOnceTheShellIsGone) {
    auto shell = open("Mossgrange waker test", 50);
    ASSERT_TRUE(shell.has_value()) << shell.error();
    const std::function<void()> wake = (*shell)->waker();
    // The window's own start-up events first, so that nothing but the wake can end the wait.
    for (int i = 0; i < 50 && (*shell)->wait(RepaintRequest{false, std::chrono::milliseconds(200)});
         ++i) {
    }
    std::istringstream ids(screen::run("xdotool search --name '^Mossgrange waker test$'"));
    unsigned long window = 0;
    ASSERT_TRUE(ids >> window);

    // A wake from another thread ends a wait for input. Should it not, a close request ends the
    // wait after ten seconds instead of the test hanging.
    std::atomic<bool> returned = false;
    std::atomic<bool> rescued = false;
    std::thread waker([&wake] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wake();
    });
    std::thread rescue([&] {
        if (!screen::eventually([&] { return returned.load(); }, std::chrono::seconds(10))) {
            rescued = true;
            screen::request_close(window);
        }
    });
    (*shell)->wait(RepaintRequest{});
    returned = true;
    waker.join();
    rescue.join();
    EXPECT_FALSE(rescued);

    glfwSetErrorCallback([](int, const char*) { ++g_errors; });
    shell->reset();
    wake();
    EXPECT_EQ(g_errors, 0);
    glfwSetErrorCallback(nullptr);
}

// What the toolkit saw in one frame that took input.
struct Seen {
    ImVec2 pointer;
    bool primary = false;
    bool backspace = false;
    std::vector<KeyPress> presses;
};

TEST_F(ShellOnScreen, ATapAndAKeyStrokeSentTogetherReachTheToolkitOneChangeAFrame) {
    auto shell = open("Mossgrange input test", 300);
    ASSERT_TRUE(shell.has_value()) << shell.error();
    GlfwShell& window = **shell;
    const auto frame = [&window](bool now) {
        window.wait(RepaintRequest{
            now, now ? std::nullopt : std::optional<std::chrono::duration<double>>(0.05)});
        const ShellInput input = window.take_input();
        window.begin_frame(1.0f / 60.0f);
        const ImGuiIO& io = ImGui::GetIO();
        Seen seen{io.MousePos, io.MouseDown[0], io.KeysDown[GLFW_KEY_BACKSPACE], input.key_presses};
        window.end_frame();
        return std::make_pair(input.took_events, seen);
    };
    for (int i = 0; i < 5; ++i) {
        frame(true);
    }
    std::istringstream ids(screen::run("xdotool search --name '^Mossgrange input test$'"));
    std::string id;
    ASSERT_TRUE(ids >> id);

    // A tap, a move on, and a Backspace stroke, all in one go.
    screen::run("xdotool mousemove --window " + id + " 50 60 click 1 mousemove --window " + id +
                " 150 160 key --window " + id + " BackSpace");
    std::vector<Seen> frames;
    for (int i = 0; i < 100 && (frames.size() < 4 || window.input_pending()); ++i) {
        const auto [took, seen] = frame(window.input_pending());
        if (took) {
            frames.push_back(seen);
        }
    }
    // The press, then its release where it happened, then the move.
    std::size_t press = 0;
    while (press < frames.size() && !frames[press].primary) {
        ++press;
    }
    ASSERT_LT(press + 2, frames.size());
    EXPECT_EQ(frames[press].pointer.x, 50.0f);
    EXPECT_EQ(frames[press].pointer.y, 60.0f);
    EXPECT_FALSE(frames[press + 1].primary);
    EXPECT_EQ(frames[press + 1].pointer.x, 50.0f);
    EXPECT_EQ(frames[press + 1].pointer.y, 60.0f);
    EXPECT_EQ(frames.back().pointer.x, 150.0f);
    // The key is seen held in exactly one frame, the one with its press.
    int held = 0;
    for (const Seen& seen : frames) {
        held += seen.backspace ? 1 : 0;
        if (seen.backspace) {
            EXPECT_EQ(seen.presses, (std::vector<KeyPress>{KeyPress{Key::Backspace}}));
        }
    }
    EXPECT_EQ(held, 1);
    EXPECT_FALSE(frames.back().backspace);
}

TEST_F(ShellOnScreen, AFontTextureTheDriverWillNotMakeLeavesTheLastGoodOne) {
    auto shell = open("Mossgrange texture test", 550);
    ASSERT_TRUE(shell.has_value()) << shell.error();
    GlfwShell& window = **shell;
    GLint driver_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driver_side);
    EXPECT_EQ(window.max_texture_side(), driver_side);
    RecordProperty("max_texture_side", driver_side);
    // 512 texels wide, the 64 MiB cap lies at 32,768 rows.
    if (driver_side >= 32768) {
        GTEST_SKIP() << "the driver makes textures of " << driver_side << " rows";
    }
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.TexDesiredWidth = 512;
    ImFont* font = atlas.AddFontDefault();
    ASSERT_TRUE(atlas.Build());
    window.begin_frame(1.0f / 60.0f);
    window.end_frame();  // the renderer makes its texture
    const int built_rows = atlas.TexHeight;

    // Grown past the driver's longest side by a placer that does not know it.
    const std::vector<GlyphBitmap> squares(
        static_cast<std::size_t>(driver_side / 500 + 2),
        GlyphBitmap{500, 500, std::vector<std::uint8_t>(500 * 500, 150), 0, 0, 500, 500, 500});
    std::vector<NewGlyph> glyphs;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        glyphs.push_back({font, static_cast<char32_t>(0xE000 + i), &squares[i]});
    }
    AtlasGlyphs placer;
    placer.start_below(atlas);
    const TextureChange change = placer.add(atlas, glyphs);
    ASSERT_GT(atlas.TexHeight, driver_side);

    const TextureSent refused = window.update_font_texture(change);
    EXPECT_FALSE(refused.taken);
    EXPECT_EQ(refused.height, built_rows);
    const auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID));
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint rows = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &rows);
    EXPECT_EQ(rows, built_rows);

    // Cut back to it, the rows it lacks sent into it: it holds what the atlas holds.
    placer.cut_back(atlas, refused.height);
    EXPECT_TRUE(window.update_font_texture({false, change.first_row, atlas.TexHeight}).taken);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    ASSERT_EQ(height, built_rows);
    std::vector<unsigned char> held(static_cast<std::size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, held.data());
    EXPECT_TRUE(std::equal(held.begin(), held.end(), pixels));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    window.begin_frame(1.0f / 60.0f);
    ImGui::Text("after");
    window.end_frame();
}

}  // namespace
}  // namespace moss
