/*
 * Lists the usable work area of each monitor, in the window system's screen coordinates, without
 * opening any window.
 */
#include "platform/gui/monitors.h"

#include <GLFW/glfw3.h>

namespace moss {

std::vector<ScreenArea> monitor_work_areas() {
    std::vector<ScreenArea> areas;
    // The window system is left running after this call, so a later window opening finds it
    // started.
    if (!glfwInit()) {
        return areas;
    }
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; monitors != nullptr && i < count; ++i) {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        glfwGetMonitorWorkarea(monitors[i], &x, &y, &width, &height);
        // A monitor reporting no area is left out rather than kept as an empty rectangle.
        if (width > 0 && height > 0) {
            areas.push_back(ScreenArea{static_cast<float>(x), static_cast<float>(y),
                                       static_cast<float>(width), static_cast<float>(height)});
        }
    }
    return areas;
}

}  // namespace moss
