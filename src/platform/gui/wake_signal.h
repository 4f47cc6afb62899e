// A wake-up that any thread may raise and a poll(2) on the UI thread may watch.
#pragma once

#include "platform/unique_fd.h"

namespace moss {

class WakeSignal {
  public:
    // Without a descriptor (the system refused one) raising does nothing and fd() is -1.
    WakeSignal();

    // Readable from a raise until the next drain.
    int fd() const { return fd_.get(); }

    // Any thread; raises that come before the next drain count as one.
    void raise() const;

    // Takes back every raise so far, without waiting.
    void drain() const;

  private:
    UniqueFd fd_;
};

}  // namespace moss
