#include "platform/gui/wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace moss {

WakeSignal::WakeSignal() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeSignal::raise() const {
    if (fd_.get() < 0) {
        return;
    }
    const std::uint64_t one = 1;
    // Only a full counter refuses, and a full counter is as raised as it gets.
    (void)!::write(fd_.get(), &one, sizeof one);
}

void WakeSignal::drain() const {
    if (fd_.get() < 0) {
        return;
    }
    std::uint64_t count = 0;
    (void)!::read(fd_.get(), &count, sizeof count);
}

}  // namespace moss
