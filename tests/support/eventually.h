// Waiting in a test for something another thread or process brings about.
#pragma once

#include <chrono>
#include <thread>

namespace moss::testing {

// Polls `check` every `interval` until it holds or the timeout passes.
template <class F>
bool eventually(F check, std::chrono::milliseconds timeout = std::chrono::seconds(20),
                std::chrono::milliseconds interval = std::chrono::milliseconds(100)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (check()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
}

}  // namespace moss::testing
