/*
 * Runs the application window on GLFW, with an OpenGL context and Dear ImGui on top. open creates
 * the window, the context and the toolkit's backends, then swaps the backend's input callbacks for
 * ones that push events into queue_. take_input turns the queued events into one frame's input,
 * and begin_frame writes that input into the toolkit in place of the live state. end_frame renders
 * and swaps. wait blocks until input arrives, a timeout runs out or another thread calls the
 * waker; on X11 it also peeks at drag messages. take_input must come before begin_frame, which
 * reads frame_input_.
 */
#include "platform/gui/glfw_shell.h"

#define GLFW_INCLUDE_NONE
#define GLFW_EXPOSE_NATIVE_X11
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <poll.h>
// Xlib's event-type macro would hide the frame's key record.
#undef KeyPress

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/gui/keep_libraries.h"
#include "platform/gui/logical_key.h"
#include "platform/gui/svg_raster.h"
#include "platform/gui/toolkit_memory.h"

namespace moss {

namespace {

// glfwGetError gives the description of the last GLFW error, or null when there is none; the
// fallback covers that case.
std::string glfw_error_text(const char* fallback) {
    const char* description = nullptr;
    glfwGetError(&description);
    return description != nullptr ? std::string(description) : std::string(fallback);
}

// One attempt at a context: its version, whether to ask for the core profile, and the shader
// header passed to the renderer for it.
struct ContextVersion {
    int major;
    int minor;
    bool core;
    const char* glsl;
};

// OpenGL 3.3 core first; 3.0 for drivers that offer nothing newer.
constexpr ContextVersion kVersions[] = {{3, 3, true, "#version 330 core"},
                                        {3, 0, false, "#version 130"}};

// Falls back on NaN, on infinity and on any magnitude over a million, so the cast cannot overflow:
// 1200.4 gives 1200, and 2e6 gives the fallback.
int to_int(float value, int fallback) {
    if (!std::isfinite(value) || std::fabs(value) > 1e6f) {
        return fallback;
    }
    return static_cast<int>(std::lround(value));
}

// The user pointer is set in open just after the window exists; until then it is null, and every
// callback below does nothing.
GlfwShell* shell_of(GLFWwindow* window) {
    return static_cast<GlfwShell*>(glfwGetWindowUserPointer(window));
}

void on_key(GLFWwindow* window, int key, int scancode, int action, int mods) {
    if (GlfwShell* shell = shell_of(window)) {
        shell->record_key(key, scancode, action, mods);
    }
}

void on_character(GLFWwindow* window, unsigned int code_point) {
    if (GlfwShell* shell = shell_of(window)) {
        shell->record_character(code_point);
    }
}

void on_button(GLFWwindow* window, int button, int action, int) {
    if (GlfwShell* shell = shell_of(window)) {
        shell->record_button(button, action);
    }
}

void on_pointer(GLFWwindow* window, double x, double y) {
    if (GlfwShell* shell = shell_of(window)) {
        shell->record_pointer(x, y);
    }
}

void on_enter(GLFWwindow* window, int entered) {
    // Entering is followed by the position, which is all the queue needs.
    if (GlfwShell* shell = shell_of(window); shell != nullptr && entered == GLFW_FALSE) {
        shell->record_leave();
    }
}

void on_wheel(GLFWwindow* window, double dx, double dy) {
    if (GlfwShell* shell = shell_of(window)) {
        shell->record_wheel(dx, dy);
    }
}

void on_drop(GLFWwindow* window, int count, const char** paths) {
    if (GlfwShell* shell = shell_of(window)) {
        shell->record_drop(count, paths);
    }
}

// Passed to the X event predicate through its untyped argument; atoms points at the shell's three
// Xdnd atoms.
struct DragWatch {
    GlfwShell* shell;
    ::Window window;
    const unsigned long* atoms;  // enter, leave, drop
};

// Looks at every queued event without taking any, so that GLFW still gets them all.
Bool note_drag_message(Display*, XEvent* event, XPointer data) {
    // XdndEnter reports a drag starting over this window; XdndLeave and XdndDrop both end it.
    const auto* watch = reinterpret_cast<const DragWatch*>(data);
    if (event->type == ClientMessage && event->xclient.window == watch->window) {
        const Atom type = event->xclient.message_type;
        if (type == watch->atoms[0]) {
            watch->shell->record_drag(true);
        } else if (type == watch->atoms[1] || type == watch->atoms[2]) {
            watch->shell->record_drag(false);
        }
    }
    // Returning False leaves the event in the queue for GLFW and makes XCheckIfEvent go on to the
    // next event.
    return False;
}

}  // namespace

void GlfwShell::record_key(int key, int scancode, int action, int mods) {
    // Gives the printable character the key makes under the current layout, or null for a key
    // without one, which becomes an empty view.
    const char* name = glfwGetKeyName(key, scancode);
    const std::string_view layout_character = name != nullptr ? name : "";
    KeyChanged event;
    event.action = action == GLFW_RELEASE  ? KeyAction::Release
                   : action == GLFW_REPEAT ? KeyAction::Repeat
                                           : KeyAction::Press;
    const int code = toolkit_key_code(layout_character, key);
    // The held-key record is keyed by scancode and told of every press, repeat and release; the
    // event carries the code it returns rather than code itself.
    event.key = event.action == KeyAction::Press    ? held_codes_.press(scancode, code)
                : event.action == KeyAction::Repeat ? held_codes_.repeat(scancode, code)
                                                    : held_codes_.release(scancode, code);
    // Left and right Shift, Ctrl, Alt and Super.
    event.modifier = key >= GLFW_KEY_LEFT_SHIFT && key <= GLFW_KEY_RIGHT_SUPER;
    // Releases carry no KeyPress. Ctrl and Shift come from GLFW's modifier bits as they were at
    // this event.
    if (event.action != KeyAction::Release) {
        event.press = KeyPress{logical_key(layout_character, key), (mods & GLFW_MOD_CONTROL) != 0,
                               (mods & GLFW_MOD_SHIFT) != 0};
    }
    queue_.push(event);
}

void GlfwShell::record_character(unsigned code_point) {
    queue_.push(CharacterTyped{code_point});
}

void GlfwShell::record_button(int button, int action) {
    if (!queue_.pointer_known_at_end()) {
        // No motion seen yet (the window opened under a still pointer): ask where it is now.
        double x = 0.0;
        double y = 0.0;
        glfwGetCursorPos(window_, &x, &y);
        record_pointer(x, y);
    }
    // The position is queued ahead of the button, so the press applies at the pointer's actual
    // place.
    queue_.push(ButtonChanged{button, action == GLFW_PRESS});
}

void GlfwShell::record_pointer(double x, double y) {
    queue_.push(PointerMoved{{static_cast<float>(x), static_cast<float>(y)}});
}

void GlfwShell::record_leave() {
    queue_.push(PointerLeft{});
}

void GlfwShell::record_wheel(double dx, double dy) {
    queue_.push(WheelTurned{static_cast<float>(dx), static_cast<float>(dy)});
}

// Drops bypass the queue: the paths collect in input_ until take_input hands them over, and a drop
// ends any hover.
void GlfwShell::record_drop(int count, const char** paths) {
    for (int i = 0; i < count; ++i) {
        input_.dropped_paths.emplace_back(paths[i]);
    }
    input_.files_hovering = false;
}

ShellInput GlfwShell::take_input() {
    // Kept for begin_frame, which copies its pointer, buttons, keys and characters into the
    // toolkit.
    frame_input_ = queue_.next_frame();
    ShellInput taken;
    taken.key_presses = frame_input_.key_presses;
    taken.took_events = frame_input_.took_events;
    taken.dropped_paths = std::move(input_.dropped_paths);
    taken.files_hovering = input_.files_hovering;
    // A moved-from vector is valid but unspecified, so it is cleared to start the next frame's
    // list empty.
    input_.dropped_paths.clear();
    return taken;
}

void GlfwShell::install_input_callbacks() {
    // Installed after the toolkit's backend, replacing its own: the toolkit gets this input only
    // through the queue. Focus changes still go to the backend.
    glfwSetKeyCallback(window_, on_key);
    glfwSetCharCallback(window_, on_character);
    glfwSetMouseButtonCallback(window_, on_button);
    glfwSetCursorPosCallback(window_, on_pointer);
    glfwSetCursorEnterCallback(window_, on_enter);
    glfwSetScrollCallback(window_, on_wheel);
}

std::function<void()> GlfwShell::waker() const {
    // The lambda holds its own copy of latch_, and it reads alive under the mutex that the
    // destructor takes to clear it, so a call after teardown does nothing.
    return [latch = latch_] {
        std::lock_guard lock(latch->mutex);
        if (latch->alive) {
            // GLFW posts its empty event on a pipe of its own, which only its own wait watches;
            // wait() on X11 watches the signal instead.
            latch->signal.raise();
            glfwPostEmptyEvent();
        }
    };
}

void GlfwShell::watch_drags() {
    Display* display = glfwGetX11Display();
    if (display == nullptr) {
        return;
    }
    x11_window_ = glfwGetX11Window(window_);
    // The atoms are stored in the order DragWatch expects: enter, leave, drop. False makes the
    // server create any that don't exist yet.
    xdnd_atoms_[0] = XInternAtom(display, "XdndEnter", False);
    xdnd_atoms_[1] = XInternAtom(display, "XdndLeave", False);
    xdnd_atoms_[2] = XInternAtom(display, "XdndDrop", False);
}

Result<std::unique_ptr<GlfwShell>, std::string> GlfwShell::open(const WindowDescription& window) {
    if (!glfwInit()) {
        return Unexpected(glfw_error_text("the window system could not be initialised"));
    }
    GLFWwindow* handle = nullptr;
    const char* glsl = nullptr;
    std::string error;
    for (const ContextVersion& version : kVersions) {
        // Hints are reset on each attempt, so the core-profile and forward-compatible hints of the
        // 3.3 try don't carry over to the 3.0 try.
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, version.major);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, version.minor);
        if (version.core) {
            glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
            glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        }
        // The window stays hidden until its position, icon, fullscreen mode and swap interval are
        // set.
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_DEPTH_BITS, 0);
        glfwWindowHint(GLFW_STENCIL_BITS, 0);
        // Maximized applies only to a windowed start; fullscreen is set later through
        // glfwSetWindowMonitor.
        glfwWindowHint(GLFW_MAXIMIZED,
                       window.maximized && !window.fullscreen ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHintString(GLFW_X11_CLASS_NAME, window.title.c_str());
        glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "moss-grange");
        // A stored size that can't be used falls back to 1200 × 800, and neither side goes below
        // 1.
        handle = glfwCreateWindow(std::max(1, to_int(window.width, 1200)),
                                  std::max(1, to_int(window.height, 800)), window.title.c_str(),
                                  nullptr, nullptr);
        if (handle != nullptr) {
            glsl = version.glsl;
            break;
        }
        // Holds the latest attempt's error, so when both attempts fail the 3.0 attempt's error is
        // reported.
        error = glfw_error_text("the window could not be created");
    }
    if (handle == nullptr) {
        glfwTerminate();
        return Unexpected(error);
    }
    // From here the shell owns the window: on any failure return below, its destructor destroys
    // the window and terminates GLFW.
    std::unique_ptr<GlfwShell> shell(new GlfwShell(handle));
    // Set before any callback is installed, so shell_of finds the shell from the first event on.
    glfwSetWindowUserPointer(handle, shell.get());
    glfwSetDropCallback(handle, on_drop);
    shell->watch_drags();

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
    // Example: a stored corner at x 100 with a 4-pixel left frame puts the content area at x 104.
    glfwSetWindowPos(handle, to_int(window.x, 100) + left, to_int(window.y, 100) + top);
    if (window.fullscreen) {
        if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
            if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
                glfwSetWindowMonitor(handle, monitor, 0, 0, mode->width, mode->height,
                                     mode->refreshRate);
            }
        }
    }
    // The context must be current before any gl call, such as the size query below and the
    // renderer's setup.
    glfwMakeContextCurrent(handle);
    // The font texture grows with the names shown: it must stay within what the driver makes.
    GLint max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (max_side > 0) {
        shell->max_texture_side_ = max_side;
    }
    keep_loaded_libraries_for_leak_reports();
    glfwSwapInterval(1);
    glfwShowWindow(handle);

    IMGUI_CHECKVERSION();
    use_toolkit_memory();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the toolkit's own state is kept between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Passing true installs the backend's callbacks now, so install_input_callbacks can overwrite
    // the input ones; in the reverse order the backend's callbacks would stay.
    if (!ImGui_ImplGlfw_InitForOpenGL(handle, true)) {
        return Unexpected(std::string("the window's input could not be set up"));
    }
    shell->install_input_callbacks();
    if (!ImGui_ImplOpenGL3_Init(glsl)) {
        // The GLFW backend is shut down here because backends_ready_ stays false; the destructor
        // then only destroys the context and the window.
        ImGui_ImplGlfw_Shutdown();
        return Unexpected(std::string("the OpenGL renderer could not be initialised"));
    }
    shell->backends_ready_ = true;
    return shell;
}

GlfwShell::~GlfwShell() {
    // The backends go first, while the toolkit context, the window and its OpenGL context still
    // exist.
    if (backends_ready_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    }
    if (ImGui::GetCurrentContext() != nullptr) {
        ImGui::DestroyContext();
    }
    for (GLFWcursor* shape : hand_cursors_) {
        if (shape != nullptr) {
            glfwDestroyCursor(shape);
        }
    }
    glfwDestroyWindow(window_);
    {
        // A picker thread may still want to wake us: from now on it must not.
        std::lock_guard lock(latch_->mutex);
        latch_->alive = false;
    }
    glfwTerminate();
}

bool GlfwShell::close_requested() const {
    return glfwWindowShouldClose(window_) != 0;
}

bool GlfwShell::wait(const RepaintRequest& request) {
    // Only watch_drags sets x11_window_, and only on an X11 display; without it, the plain GLFW
    // waits below are used.
    Display* display = x11_window_ != 0 ? glfwGetX11Display() : nullptr;
    if (display != nullptr) {
        // GLFW reads the drag messages inside its own wait and keeps them to itself, so we wait
        // on the connection ourselves and peek at the queue before GLFW takes it.
        int timeout_ms = -1;
        if (request.now) {
            timeout_ms = 0;
        } else if (request.after) {
            // Rounded up so the wait is never shorter than asked: 0.0162 s becomes 17 ms.
            timeout_ms =
                static_cast<int>(std::ceil(std::max(0.0, request.after->count()) * 1000.0));
        }
        // Events that Xlib has already read into its own buffer would not make the socket
        // readable, so they count as a wake-up without polling.
        bool woke = XPending(display) > 0;
        if (!woke && timeout_ms != 0) {
            // Another thread's wake-up ends the wait as input does.
            pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0},
                                 {latch_->signal.fd(), POLLIN, 0}};
            woke = ::poll(watched, 2, timeout_ms) > 0;
        }
        // Drained whether or not the signal ended the wait, so a stale wake-up does not cut the
        // next wait short.
        latch_->signal.drain();
        DragWatch watch{this, x11_window_, xdnd_atoms_};
        XEvent event;
        // The predicate never accepts, so XCheckIfEvent scans the whole queue, removes nothing and
        // leaves event unfilled.
        XCheckIfEvent(display, &event, note_drag_message, reinterpret_cast<XPointer>(&watch));
        glfwPollEvents();
        // True means something arrived before the timeout; a request to repaint now never reports
        // a wake-up.
        return woke && !request.now;
    }
    if (request.now) {
        glfwPollEvents();
        return false;
    }
    if (!request.after) {
        glfwWaitEvents();
        return true;
    }
    // Example: with a 0.5 s delay, a return after 0.46 s is not below 0.45 s, so it counts as a
    // timeout; the margin absorbs a wait that ends slightly early.
    const double timeout = std::max(0.0, request.after->count());
    const double start = glfwGetTime();
    glfwWaitEventsTimeout(timeout);
    // Woken before the delay ran out: something happened.
    return glfwGetTime() - start < timeout * 0.9;
}

// Ratio of framebuffer width to window width: 2400 pixels across a 1200-point window gives 2. A
// zero size, as when iconified, gives 1.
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
    // A fullscreen window has no frame, so its position is taken as the outer corner.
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

namespace {

// Drops the errors of earlier calls, so that the next read tells of the call after this.
void clear_gl_errors() {
    // glGetError clears one flag per call. The loop stops at the first GL_NO_ERROR and is capped
    // at 16 reads, so it ends even if errors keep coming.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

TextureSent GlfwShell::send_whole_font_texture() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Builds the atlas pixels if they aren't built yet; the sizes are in pixels of four bytes
    // each.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    clear_gl_errors();
    // No texture yet: the renderer creates one itself, and the first error read afterwards decides
    // whether it was taken.
    if (atlas.TexID == nullptr) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
        return {glGetError() == GL_NO_ERROR, height};
    }
    // The renderer's own texture takes the new size in place: one the driver refuses leaves its
    // former image and size as they were.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID)));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Reallocates the existing texture at the atlas's current size; the error read next decides
    // whether it was taken.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    TextureSent sent{glGetError() == GL_NO_ERROR, height};
    if (!sent.taken) {
        GLint kept = 0;
        // On refusal, the height reported is the one the texture still has, read back from the
        // driver.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &kept);
        sent.height = kept;
    }
    // The binding saved earlier is restored, leaving the renderer's state as it was.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return sent;
}

TextureSent GlfwShell::update_font_texture(const TextureChange& change) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // A grown atlas can't be patched row by row, so it goes through a whole upload.
    if (change.grown || atlas.TexID == nullptr) {
        return send_whole_font_texture();
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    // Rows are clamped to the atlas: first_row -3 becomes 0, end_row 900 on a 512-row atlas
    // becomes 512, and end never comes before first.
    const int first = std::clamp(change.first_row, 0, height);
    const int end = std::clamp(change.end_row, first, height);
    if (pixels == nullptr || end == first) {
        return {true, height};
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID)));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The source starts at row first, at 4 bytes a pixel: with width 512 and first 10, the offset
    // is 20480 bytes.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, end - first, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels + static_cast<std::size_t>(first) * static_cast<std::size_t>(width) * 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return {true, height};
}

void GlfwShell::begin_frame(float delta_seconds) {
    // Both backends run first, because they overwrite the IO fields that are set below.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    // The backend has just read the pointer, the buttons and the time as they are now; the frame
    // gets them as they were at its events instead.
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = delta_seconds;
    const FrameInput& input = frame_input_;
    // -FLT_MAX in both coordinates is the toolkit's mark for a pointer outside the window.
    io.MousePos =
        input.pointer ? ImVec2(input.pointer->x, input.pointer->y) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int i = 0; i < kQueuedButtons; ++i) {
        io.MouseDown[i] = input.buttons[i];
    }
    io.MouseWheel = input.wheel_y;
    io.MouseWheelH = input.wheel_x;
    static_assert(sizeof(io.KeysDown) / sizeof(io.KeysDown[0]) == kQueuedKeys);
    for (int key = 0; key < kQueuedKeys; ++key) {
        io.KeysDown[key] = input.keys[key];
    }
    // The modifier flags come from the frame's key state at the GLFW key codes, not from GLFW's
    // live modifier bits, so they match the keys this frame saw.
    const auto held = [&input](int left, int right) {
        return input.keys[left] || input.keys[right];
    };
    io.KeyCtrl = held(GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL);
    io.KeyShift = held(GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT);
    io.KeyAlt = held(GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT);
    io.KeySuper = held(GLFW_KEY_LEFT_SUPER, GLFW_KEY_RIGHT_SUPER);
    for (const unsigned code_point : input.characters) {
        io.AddInputCharacter(code_point);
    }
    ImGui::NewFrame();
}

namespace {

// 16 × 16 hands, white with a dark outline, for the legend's title bar.
constexpr std::string_view kOpenHandSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<path d="M4.5 8V3.5a1 1 0 0 1 2 0V7V2.5a1 1 0 0 1 2 0V7V3a1 1 0 0 1 2 0v4.5V5a1 1 0 0 1 2 0)"
    R"(v5.5c0 2.5-2 4.5-4.5 4.5S4 13.5 3 12L1.8 9.8a1 1 0 0 1 1.7-1z" fill="#fff" stroke="#000")"
    R"( stroke-width="0.8"/></svg>)";
constexpr std::string_view kClosedHandSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<path d="M4.5 9V6.5a1 1 0 0 1 2 0V6a1 1 0 0 1 2 0v0.5a1 1 0 0 1 2 0V7a1 1 0 0 1 2 0)"
    R"(v3.5c0 2.5-2 4.5-4.5 4.5S4.5 13 4 11.5L3.5 10a1 1 0 0 1 1-1z" fill="#fff" stroke="#000")"
    R"( stroke-width="0.8"/></svg>)";

// Rasterised at 16 pixels; an empty or failed image leaves the cursor slot null.
GLFWcursor* make_cursor(std::string_view svg) {
    std::optional<RgbaImage> image = svg_to_image(svg, 16);
    if (!image || image->width == 0 || image->height == 0) {
        return nullptr;
    }
    unpremultiply_alpha(*image);
    const GLFWimage glfw_image{static_cast<int>(image->width), static_cast<int>(image->height),
                               image->pixels.data()};
    // The hot spot is the image's centre: 8, 8 for a 16 × 16 image.
    return glfwCreateCursor(&glfw_image, static_cast<int>(image->width / 2),
                            static_cast<int>(image->height / 2));
}

}  // namespace

void GlfwShell::end_frame(std::optional<ShellCursor> cursor) {
    if (cursor) {
        // Both hands are made once, on the first frame that asks for one; a hand that fails to
        // build is not tried again.
        if (!hand_cursors_tried_) {
            hand_cursors_tried_ = true;
            hand_cursors_[0] = make_cursor(kOpenHandSvg);
            hand_cursors_[1] = make_cursor(kClosedHandSvg);
        }
        // Any value other than OpenHand picks the closed hand; a missing shape leaves the current
        // cursor in place.
        GLFWcursor* shape = hand_cursors_[*cursor == ShellCursor::OpenHand ? 0 : 1];
        if (shape != nullptr) {
            glfwSetCursor(window_, shape);
        }
    }
    ImGui::Render();
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Because of the swap interval set in open, the swap waits for a vertical blank.
    glfwSwapBuffers(window_);
}

}  // namespace moss
