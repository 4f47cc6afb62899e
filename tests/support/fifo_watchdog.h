// Guards a test that reads a named pipe: if the reader is still stuck after the time limit, the
// watchdog opens the pipe for writing and closes it, so that the reader wakes up and the test
// fails instead of hanging the suite.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace moss::testing {

class FifoWatchdog {
  public:
    FifoWatchdog(std::filesystem::path fifo, std::chrono::seconds limit);
    // Stops the watchdog; a reader that returned in time never sees it.
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    // Call once the guarded read has returned: true when the watchdog had to release it.
    bool released_a_stuck_reader();

  private:
    void stop();

    std::filesystem::path fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

}  // namespace moss::testing
