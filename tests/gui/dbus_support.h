// A private message bus for one test, and stand-ins for the file manager and the portal on it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace moss::testing {

// A dbus-daemon of its own, with no service folders (nothing can be started on it), listening
// in `dir`. Stopped when dropped.
class PrivateBus {
  public:
    explicit PrivateBus(const TempDir& dir);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start.
    const std::string& address() const { return address_; }

  private:
    pid_t pid_ = -1;
    std::string address_;
};

// A child process that owns org.freedesktop.FileManager1 on the bus and appends one line per
// ShowItems call to `record`: "<1 when no reply is expected, else 0>\t<startup id>\t<uri>...".
// It never replies. Stopped when dropped.
class StandInFileManager {
  public:
    StandInFileManager(const std::string& bus_address, std::filesystem::path record);
    ~StandInFileManager();
    StandInFileManager(const StandInFileManager&) = delete;
    StandInFileManager& operator=(const StandInFileManager&) = delete;

    // True once it owns the name.
    bool ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// How the stand-in portal answers the file chooser: the request's handle at once and, `delay`
// later, that request's Response with `response` (0 chosen, 1 cancelled) and `uri` as the choice.
struct PortalAnswer {
    std::uint32_t response = 0;
    std::string uri;
    std::chrono::milliseconds delay{0};
};

// A child process that owns org.freedesktop.portal.Desktop on the bus and appends one line per
// FileChooser.OpenFile call to `record`: "OpenFile\t<directory, or files>". Answers as `answer`
// says; without one it never replies. Stopped when dropped.
class StandInPortal {
  public:
    StandInPortal(const std::string& bus_address, std::filesystem::path record,
                  std::optional<PortalAnswer> answer);
    ~StandInPortal();
    StandInPortal(const StandInPortal&) = delete;
    StandInPortal& operator=(const StandInPortal&) = delete;

    // True once it owns the name.
    bool ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace moss::testing
