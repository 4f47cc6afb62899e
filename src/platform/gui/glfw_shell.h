// The window shell: one GLFW window with an OpenGL 3 context and the toolkit's GLFW and OpenGL3
// backends, its event waiting and its geometry.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gui/atlas_glyphs.h"
#include "gui/frame.h"
#include "gui/image.h"
#include "platform/gui/input_queue.h"
#include "platform/gui/logical_key.h"
#include "platform/gui/wake_signal.h"
#include "util/result.h"

struct GLFWwindow;
struct GLFWcursor;

namespace moss {

struct WindowDescription {
    std::string title;
    float x = 100.0f;  // outer position, logical pixels
    float y = 100.0f;
    float width = 1200.0f;  // inner size, logical pixels
    float height = 800.0f;
    int min_width = 400;
    int min_height = 300;
    bool fullscreen = false;
    bool maximized = false;
    std::optional<RgbaImage> icon;  // straight alpha
};

// The input of one frame that the toolkit does not carry: key presses with their modifiers,
// dropped paths, and whether files are being dragged over the window.
struct ShellInput {
    std::vector<KeyPress> key_presses;
    std::vector<std::string> dropped_paths;
    bool files_hovering = false;
    // Pointer, button, wheel or key events went into this frame.
    bool took_events = false;
};

class GlfwShell {
  public:
    // Opens the window and creates the toolkit context. The error is the shell's own text (no
    // display, no suitable OpenGL context, the window cannot be created).
    static Result<std::unique_ptr<GlfwShell>, std::string> open(const WindowDescription& window);
    ~GlfwShell();
    GlfwShell(const GlfwShell&) = delete;
    GlfwShell& operator=(const GlfwShell&) = delete;

    bool close_requested() const;

    // Processes events: returns at once, after at most the requested delay, or on input. True
    // when it returned because events arrived while waiting.
    bool wait(const RepaintRequest& request);

    // Takes the next frame's share of the queued input (see InputQueue), which begin_frame hands
    // the toolkit, and the drops gathered since the last call and the drag state.
    ShellInput take_input();

    // Input waits for a later frame: the next frame should come at once.
    bool input_pending() const { return queue_.pending(); }

    // Asks for a frame from any thread; does nothing once the shell is gone.
    std::function<void()> waker() const;

    // Framebuffer pixels per logical pixel.
    float pixels_per_point() const;

    WindowGeometry geometry() const;

    // The longest side of a texture the graphics driver makes, asked once at start.
    int max_texture_side() const { return max_texture_side_; }

    // Sends the rows of the font atlas that glyphs were added to, or all of it when it grew or
    // was baked anew. A texture the driver will not make leaves the one it had as it was.
    TextureSent update_font_texture(const TextureChange& change);

    // Starts a toolkit frame `delta_seconds` after the previous one (above zero), with the input
    // that take_input took.
    void begin_frame(float delta_seconds);
    // Renders the frame; `cursor`, when given, replaces the toolkit's pointer shape.
    void end_frame(std::optional<ShellCursor> cursor = std::nullopt);

    // Called by the window system's callbacks.
    void record_key(int key, int scancode, int action, int mods);
    void record_character(unsigned code_point);
    void record_button(int button, int action);
    void record_pointer(double x, double y);
    void record_leave();
    void record_wheel(double dx, double dy);
    void record_drop(int count, const char** paths);
    void record_drag(bool hovering) { input_.files_hovering = hovering; }

  private:
    // Guards the wake-ups of other threads against a window system that has been shut down.
    struct WakeLatch {
        std::mutex mutex;
        bool alive = true;
        WakeSignal signal;  // watched by wait() beside the X connection
    };

    explicit GlfwShell(GLFWwindow* window) : window_(window) {}
    void watch_drags();
    void install_input_callbacks();

    TextureSent send_whole_font_texture();

    GLFWwindow* window_;
    bool backends_ready_ = false;
    int max_texture_side_ = kAnyTextureSide;
    ShellInput input_;
    InputQueue queue_;
    HeldKeyCodes held_codes_;  // the code each held key went to the toolkit as
    FrameInput frame_input_;   // taken by take_input, given to the toolkit by begin_frame
    // X11 window and the XdndEnter, XdndLeave and XdndDrop atoms; zero without X11.
    unsigned long x11_window_ = 0;
    unsigned long xdnd_atoms_[3] = {};
    std::shared_ptr<WakeLatch> latch_ = std::make_shared<WakeLatch>();
    // The open and closed hand, made on first use; null when they could not be made.
    GLFWcursor* hand_cursors_[2] = {};
    bool hand_cursors_tried_ = false;
};

}  // namespace moss
