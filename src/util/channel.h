// Unbounded multi-producer, multi-consumer FIFO channel with a timed receive.
// A send fails only when every receiver is gone; a receive reports disconnection only when every
// sender is gone and nothing is left queued. Both ends can be copied; the channel lives while any
// end does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace moss {

enum class RecvStatus { Ok, Timeout, Disconnected };

namespace detail {

template <class T>
struct ChannelCore {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> items;
    std::size_t senders = 0;
    std::size_t receivers = 0;
    std::size_t waiting = 0;
};

}  // namespace detail

template <class T>
class Receiver;

template <class T>
class Sender {
  public:
    Sender() = default;
    Sender(const Sender& other) : core_(other.core_) { attach(); }
    Sender(Sender&& other) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(core_, other.core_);
        return *this;
    }
    ~Sender() { reset(); }

    // False when every receiver is gone (the value is dropped).
    bool send(T value) {
        if (!core_) {
            return false;
        }
        std::unique_lock lock(core_->mutex);
        if (core_->receivers == 0) {
            return false;
        }
        core_->items.push_back(std::move(value));
        const bool wake = core_->waiting > 0;
        lock.unlock();
        if (wake) {
            core_->ready.notify_one();
        }
        return true;
    }

    // Releases this end; the last sender gone wakes every waiting receiver.
    void reset() {
        if (!core_) {
            return;
        }
        bool last = false;
        {
            std::lock_guard lock(core_->mutex);
            last = --core_->senders == 0;
        }
        if (last) {
            core_->ready.notify_all();
        }
        core_.reset();
    }

    explicit operator bool() const { return core_ != nullptr; }

  private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();

    explicit Sender(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) {
        attach();
    }
    void attach() {
        if (core_) {
            std::lock_guard lock(core_->mutex);
            ++core_->senders;
        }
    }

    std::shared_ptr<detail::ChannelCore<T>> core_;
};

template <class T>
class Receiver {
  public:
    using Clock = std::chrono::steady_clock;

    Receiver() = default;
    Receiver(const Receiver& other) : core_(other.core_) { attach(); }
    Receiver(Receiver&& other) noexcept = default;
    Receiver& operator=(Receiver other) noexcept {
        std::swap(core_, other.core_);
        return *this;
    }
    ~Receiver() { reset(); }

    // Waits as long as it takes; nullopt means disconnected.
    std::optional<T> recv() {
        std::optional<T> out;
        recv_until(Clock::time_point::max(), out);
        return out;
    }

    // Waits until the deadline for one value.
    RecvStatus recv_until(Clock::time_point deadline, std::optional<T>& out) {
        if (!core_) {
            return RecvStatus::Disconnected;
        }
        std::unique_lock lock(core_->mutex);
        if (!wait_locked(lock, deadline)) {
            return core_->senders == 0 ? RecvStatus::Disconnected : RecvStatus::Timeout;
        }
        out.emplace(std::move(core_->items.front()));
        core_->items.pop_front();
        return RecvStatus::Ok;
    }

    // Never waits.
    RecvStatus try_recv(std::optional<T>& out) { return recv_until(Clock::time_point::min(), out); }

    // Waits until the deadline for at least one value, then moves up to `max` queued values into
    // `out` under one lock. Order is kept.
    RecvStatus recv_batch_until(Clock::time_point deadline, std::vector<T>& out, std::size_t max) {
        if (!core_) {
            return RecvStatus::Disconnected;
        }
        std::unique_lock lock(core_->mutex);
        if (!wait_locked(lock, deadline)) {
            return core_->senders == 0 ? RecvStatus::Disconnected : RecvStatus::Timeout;
        }
        auto& items = core_->items;
        std::size_t n = items.size() < max ? items.size() : max;
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(std::move(items.front()));
            items.pop_front();
        }
        return RecvStatus::Ok;
    }

    void reset() {
        if (!core_) {
            return;
        }
        {
            std::lock_guard lock(core_->mutex);
            if (--core_->receivers == 0) {
                // Nobody can read them any more: free them now rather than with the last sender.
                std::deque<T>().swap(core_->items);
            }
        }
        core_.reset();
    }

    explicit operator bool() const { return core_ != nullptr; }

  private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel();

    explicit Receiver(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) {
        attach();
    }
    void attach() {
        if (core_) {
            std::lock_guard lock(core_->mutex);
            ++core_->receivers;
        }
    }

    // True when an item is queued; false on timeout or disconnection.
    bool wait_locked(std::unique_lock<std::mutex>& lock, Clock::time_point deadline) {
        auto& core = *core_;
        while (core.items.empty()) {
            if (core.senders == 0 || Clock::now() >= deadline) {
                return false;
            }
            ++core.waiting;
            if (deadline == Clock::time_point::max()) {
                core.ready.wait(lock);
            } else {
                core.ready.wait_until(lock, deadline);
            }
            --core.waiting;
        }
        return true;
    }

    std::shared_ptr<detail::ChannelCore<T>> core_;
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto core = std::make_shared<detail::ChannelCore<T>>();
    return {Sender<T>(core), Receiver<T>(core)};
}

}  // namespace moss
