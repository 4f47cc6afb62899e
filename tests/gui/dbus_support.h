// A private message bus for one test and a stand-in file manager on it.
#pragma once

#include <sys/types.h>

#include <filesystem>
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

// A socket where a bus would listen that takes every connection and never says a word, as a hung
// bus daemon does. Creates `marker` once it has taken a connection. Stopped when dropped.
class SilentBus {
  public:
    SilentBus(const TempDir& dir, std::filesystem::path marker);
    ~SilentBus();
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    // Empty when the socket could not be made.
    const std::string& address() const { return address_; }

  private:
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace moss::testing
