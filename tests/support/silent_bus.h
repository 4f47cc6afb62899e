// A socket where a session bus would listen that takes every connection and then falls silent,
// as a hung or stopped bus daemon does.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace moss::testing {

class SilentBus {
  public:
    enum class Silence {
        // Never says a word, so a client waits inside the handshake.
        from_the_start,
        // Completes the handshake, then reads every message and answers none: not even the
        // Hello that makes a client a member of the bus.
        after_the_handshake,
    };

    // Listens in `dir` and appends a line to `record` for each connection it takes. Stopped
    // when dropped.
    SilentBus(const TempDir& dir, std::filesystem::path record,
              Silence silence = Silence::from_the_start);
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
