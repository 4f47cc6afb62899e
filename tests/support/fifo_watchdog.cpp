#include "support/fifo_watchdog.h"

#include <fcntl.h>
#include <unistd.h>

namespace moss::testing {

FifoWatchdog::FifoWatchdog(std::filesystem::path fifo, std::chrono::seconds limit)
    : fifo_(std::move(fifo)) {
    thread_ = std::thread([this, limit] {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit, [this] { return done_; })) {
            return;
        }
        fired_ = true;
        // A reader waiting in open() counts as a reader, so this open does not wait either.
        const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
        }
    });
}

FifoWatchdog::~FifoWatchdog() {
    stop();
}

bool FifoWatchdog::released_a_stuck_reader() {
    stop();
    return fired_;
}

void FifoWatchdog::stop() {
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace moss::testing
