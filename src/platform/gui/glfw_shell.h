// The window shell: one GLFW window with an OpenGL 3 context and the toolkit's GLFW and OpenGL3
// backends, its event waiting and its geometry.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gui/frame.h"
#include "gui/image.h"
#include "util/result.h"

struct GLFWwindow;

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

    // Framebuffer pixels per logical pixel.
    float pixels_per_point() const;

    WindowGeometry geometry() const;

    // Uploads the font atlas again after it was rebuilt.
    void reload_font_texture();

    void begin_frame();
    void end_frame();

  private:
    explicit GlfwShell(GLFWwindow* window) : window_(window) {}
    GLFWwindow* window_;
    bool backends_ready_ = false;
};

}  // namespace moss
