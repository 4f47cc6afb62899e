// A private virtual X display for one test: an Xvfb of its own, on a number the server picks
// itself, guarded by a cookie and never reset. While it lives, this process's DISPLAY and
// XAUTHORITY name it, so the program under test, xdotool, ImageMagick and the toolkit all reach
// it, and no other test's windows, pointer or keys.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "util/result.h"

namespace moss::screen {

class VirtualDisplay {
  public:
    // Starts the server and returns once it accepts clients, or says why it could not.
    static Result<std::unique_ptr<VirtualDisplay>, std::string> start();
    // Stops the server and gives back the DISPLAY and XAUTHORITY found at the start. A server
    // that ended on its own during the test fails the test.
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // The display's name, such as ":3".
    const std::string& name() const { return name_; }

  private:
    VirtualDisplay() = default;
    std::string server_log() const;

    testing::TempDir dir_;  // the cookie and the server's output
    pid_t server_ = -1;
    std::string name_;
    std::optional<std::string> old_display_;
    std::optional<std::string> old_authority_;
};

}  // namespace moss::screen
