#include "platform/gui/glfw_shell.h"

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cmath>

#include "platform/gui/keep_libraries.h"

namespace moss {

namespace {

std::string glfw_error_text(const char* fallback) {
    const char* description = nullptr;
    glfwGetError(&description);
    return description != nullptr ? std::string(description) : std::string(fallback);
}

struct ContextVersion {
    int major;
    int minor;
    bool core;
    const char* glsl;
};

// OpenGL 3.3 core first; 3.0 for drivers that offer nothing newer.
constexpr ContextVersion kVersions[] = {{3, 3, true, "#version 330 core"},
                                        {3, 0, false, "#version 130"}};

int to_int(float value, int fallback) {
    if (!std::isfinite(value) || std::fabs(value) > 1e6f) {
        return fallback;
    }
    return static_cast<int>(std::lround(value));
}

}  // namespace

Result<std::unique_ptr<GlfwShell>, std::string> GlfwShell::open(const WindowDescription& window) {
    if (!glfwInit()) {
        return Unexpected(glfw_error_text("the window system could not be initialised"));
    }
    GLFWwindow* handle = nullptr;
    const char* glsl = nullptr;
    std::string error;
    for (const ContextVersion& version : kVersions) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, version.major);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, version.minor);
        if (version.core) {
            glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
            glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 0);
        glfwWindowHint(GLFW_STENCIL_BITS, 0);
        glfwWindowHint(GLFW_MAXIMIZED,
                       window.maximized && !window.fullscreen ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHintString(GLFW_X11_CLASS_NAME, window.title.c_str());
        glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "moss-grange");
        handle = glfwCreateWindow(std::max(1, to_int(window.width, 1200)),
                                  std::max(1, to_int(window.height, 800)), window.title.c_str(),
                                  nullptr, nullptr);
        if (handle != nullptr) {
            glsl = version.glsl;
            break;
        }
        error = glfw_error_text("the window could not be created");
    }
    if (handle == nullptr) {
        glfwTerminate();
        return Unexpected(error);
    }
    std::unique_ptr<GlfwShell> shell(new GlfwShell(handle));

    glfwSetWindowSizeLimits(handle, window.min_width, window.min_height, GLFW_DONT_CARE,
                            GLFW_DONT_CARE);
    if (window.icon && window.icon->width > 0) {
        GLFWimage image{static_cast<int>(window.icon->width), static_cast<int>(window.icon->height),
                        const_cast<unsigned char*>(window.icon->pixels.data())};
        glfwSetWindowIcon(handle, 1, &image);
    }
    // The stored position is the outer corner; GLFW places the content area.
    int left = 0;
    int top = 0;
    glfwGetWindowFrameSize(handle, &left, &top, nullptr, nullptr);
    glfwSetWindowPos(handle, to_int(window.x, 100) + left, to_int(window.y, 100) + top);
    if (window.fullscreen) {
        if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
            if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
                glfwSetWindowMonitor(handle, monitor, 0, 0, mode->width, mode->height,
                                     mode->refreshRate);
            }
        }
    }
    glfwMakeContextCurrent(handle);
    keep_loaded_libraries_for_leak_reports();
    glfwSwapInterval(1);
    glfwShowWindow(handle);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the toolkit's own state is kept between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (!ImGui_ImplGlfw_InitForOpenGL(handle, true)) {
        return Unexpected(std::string("the window's input could not be set up"));
    }
    if (!ImGui_ImplOpenGL3_Init(glsl)) {
        ImGui_ImplGlfw_Shutdown();
        return Unexpected(std::string("the OpenGL renderer could not be initialised"));
    }
    shell->backends_ready_ = true;
    return shell;
}

GlfwShell::~GlfwShell() {
    if (backends_ready_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    }
    if (ImGui::GetCurrentContext() != nullptr) {
        ImGui::DestroyContext();
    }
    glfwDestroyWindow(window_);
    glfwTerminate();
}

bool GlfwShell::close_requested() const {
    return glfwWindowShouldClose(window_) != 0;
}

bool GlfwShell::wait(const RepaintRequest& request) {
    if (request.now) {
        glfwPollEvents();
        return false;
    }
    if (!request.after) {
        glfwWaitEvents();
        return true;
    }
    const double timeout = std::max(0.0, request.after->count());
    const double start = glfwGetTime();
    glfwWaitEventsTimeout(timeout);
    // Woken before the delay ran out: something happened.
    return glfwGetTime() - start < timeout * 0.9;
}

float GlfwShell::pixels_per_point() const {
    int window_width = 0;
    int framebuffer_width = 0;
    int unused = 0;
    glfwGetWindowSize(window_, &window_width, &unused);
    glfwGetFramebufferSize(window_, &framebuffer_width, &unused);
    if (window_width <= 0 || framebuffer_width <= 0) {
        return 1.0f;
    }
    return static_cast<float>(framebuffer_width) / static_cast<float>(window_width);
}

WindowGeometry GlfwShell::geometry() const {
    WindowGeometry geometry;
    geometry.fullscreen = glfwGetWindowMonitor(window_) != nullptr;
    geometry.maximized = glfwGetWindowAttrib(window_, GLFW_MAXIMIZED) != 0;
    // An iconified window reports nothing useful about its rectangles.
    if (glfwGetWindowAttrib(window_, GLFW_ICONIFIED) != 0) {
        return geometry;
    }
    int x = 0;
    int y = 0;
    glfwGetWindowPos(window_, &x, &y);
    int left = 0;
    int top = 0;
    if (!geometry.fullscreen) {
        glfwGetWindowFrameSize(window_, &left, &top, nullptr, nullptr);
    }
    geometry.outer_position = ImVec2(static_cast<float>(x - left), static_cast<float>(y - top));
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window_, &width, &height);
    if (width > 0 && height > 0) {
        geometry.inner_size = ImVec2(static_cast<float>(width), static_cast<float>(height));
    }
    return geometry;
}

void GlfwShell::reload_font_texture() {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

void GlfwShell::begin_frame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
}

void GlfwShell::end_frame() {
    ImGui::Render();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window_);
}

}  // namespace moss
