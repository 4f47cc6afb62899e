// Unbounded multi-producer, multi-consumer FIFO channel with a timed receive.
// A send fails only when every receiver is gone; a receive reports disconnection only when every
// sender is gone and nothing is left queued. Both ends can be copied; the channel lives while any
// end does.
#pragma once

#include <algorithm>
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

// How senders wake waiting receivers. Waking a thread costs far more than queueing a value, so a
// channel whose receivers take values in batches can wake fewer of them.
struct ChannelOptions {
    // A batch of n values wakes up to ceil(n / items_per_wake) waiting receivers.
    std::size_t items_per_wake = 1;
    // Lazy: a sleeping receiver is woken only once `items_per_wake` values are queued, by
    // Sender::wake, or when the last sender goes. Values sent meanwhile wait in the queue.
    bool lazy = false;
};

namespace detail {

// A FIFO of segments: a sender's batch is queued as one segment in O(1) and a receiver that takes
// everything moves the segment list out in O(1), so the lock is held briefly however many
// senders wait for it.
template <class T>
class Fifo {
  public:
    using Segments = std::deque<std::vector<T>>;

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

    void push_back(T value) {
        if (segments_.empty() || segments_.back().size() == segments_.back().capacity()) {
            segments_.emplace_back().reserve(SEGMENT);
        }
        segments_.back().push_back(std::move(value));
        ++size_;
    }
    // Takes the values over and leaves `values` empty. A small batch is copied into the tail so
    // the sender keeps its buffer; a large one is queued whole.
    void push_segment(std::vector<T>& values) {
        if (values.size() <= SEGMENT / 2) {
            for (T& v : values) {
                push_back(std::move(v));
            }
            values.clear();
            return;
        }
        size_ += values.size();
        segments_.push_back(std::move(values));
        values = std::vector<T>();
    }

    T pop_front() {
        std::vector<T>& front = segments_.front();
        T value = std::move(front[offset_++]);
        --size_;
        if (offset_ == front.size()) {
            segments_.pop_front();
            offset_ = 0;
        }
        return value;
    }

    // Takes up to `max` values, oldest first, as whole segments (the first `offset` values of
    // the first one already taken) and, last, a segment of the values that fill up to `max`.
    // Only those are moved one by one, so that a receiver taking a share holds the lock about
    // as briefly as one taking everything, and the senders are not held up.
    void take_front(Segments& segments, std::size_t& offset, std::size_t max) {
        offset = offset_;
        std::size_t taken = 0;
        while (!segments_.empty() && segments_.front().size() - offset_ <= max - taken) {
            taken += segments_.front().size() - offset_;
            segments.push_back(std::move(segments_.front()));
            segments_.pop_front();
            offset_ = 0;
        }
        size_ -= taken;
        if (taken < max && size_ > 0) {
            if (segments.empty()) {
                offset = 0;
            }
            std::vector<T>& rest = segments.emplace_back();
            rest.reserve(std::min(max - taken, size_));
            while (taken < max && size_ > 0) {
                rest.push_back(pop_front());
                ++taken;
            }
        }
    }

    // Hands every queued value over as segments; the first `offset` values of the first
    // segment were already taken.
    void take_all(Segments& segments, std::size_t& offset) {
        segments.swap(segments_);
        offset = offset_;
        segments_.clear();
        offset_ = 0;
        size_ = 0;
    }

    void release() {
        Segments().swap(segments_);
        offset_ = 0;
        size_ = 0;
    }

  private:
    static constexpr std::size_t SEGMENT = 64;

    Segments segments_;
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
};

// What a waker needs of a channel, whatever its value type.
struct ChannelSync {
    std::mutex mutex;
    std::condition_variable ready;
    bool waits_ended = false;
};

template <class T>
struct ChannelCore : ChannelSync {
    ChannelOptions options;
    Fifo<T> items;
    std::size_t senders = 0;
    std::size_t receivers = 0;
    std::size_t waiting = 0;
};

}  // namespace detail

// Ends the waiting of a channel's receivers without being one of its ends: for when the senders
// know that no value will come any more but still hold their ends. From then on a receive that
// finds the channel empty returns Timeout at once. Queued values are still delivered.
class ChannelWaker {
  public:
    ChannelWaker() = default;
    explicit ChannelWaker(std::shared_ptr<detail::ChannelSync> sync) : sync_(std::move(sync)) {}

    void end_waits() const {
        if (!sync_) {
            return;
        }
        {
            std::lock_guard lock(sync_->mutex);
            sync_->waits_ended = true;
        }
        sync_->ready.notify_all();
    }

  private:
    std::shared_ptr<detail::ChannelSync> sync_;
};

template <class T>
class Sender;
template <class T>
class Receiver;

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel(ChannelOptions options = {});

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
        const std::size_t wakes = wakes_for(1);
        lock.unlock();
        notify(wakes);
        return true;
    }

    // Queues every value of `values` under one lock, in order, and empties it. False when every
    // receiver is gone (the values are dropped).
    bool send_batch(std::vector<T>& values) {
        if (!core_ || values.empty()) {
            values.clear();
            return core_ != nullptr;
        }
        std::unique_lock lock(core_->mutex);
        if (core_->receivers == 0) {
            values.clear();
            return false;
        }
        const std::size_t sent = values.size();
        core_->items.push_segment(values);
        const std::size_t wakes = wakes_for(sent);
        lock.unlock();
        notify(wakes);
        return true;
    }

    // Wakes a sleeping receiver when values are queued (for lazy channels, before this sender
    // goes quiet for a while).
    void wake() {
        if (!core_) {
            return;
        }
        std::unique_lock lock(core_->mutex);
        const bool wake = core_->waiting > 0 && !core_->items.empty();
        lock.unlock();
        if (wake) {
            core_->ready.notify_one();
        }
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

    ChannelWaker waker() const { return ChannelWaker(core_); }

  private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel(ChannelOptions);

    // Called under the lock, after `sent` values were queued.
    std::size_t wakes_for(std::size_t sent) const {
        const auto& core = *core_;
        if (core.waiting == 0) {
            return 0;
        }
        const std::size_t per = core.options.items_per_wake == 0 ? 1 : core.options.items_per_wake;
        if (core.options.lazy) {
            return core.items.size() >= per && core.items.size() - sent < per ? 1 : 0;
        }
        const std::size_t wanted = (sent + per - 1) / per;
        return wanted < core.waiting ? wanted : core.waiting;
    }
    void notify(std::size_t wakes) {
        for (std::size_t i = 0; i < wakes; ++i) {
            core_->ready.notify_one();
        }
    }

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
        out.emplace(core_->items.pop_front());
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
        typename detail::Fifo<T>::Segments segments;
        std::size_t offset = 0;
        if (core_->items.size() > max) {
            core_->items.take_front(segments, offset, max);
        } else {
            core_->items.take_all(segments, offset);
        }
        lock.unlock();
        for (auto& segment : segments) {
            for (std::size_t i = offset; i < segment.size(); ++i) {
                out.push_back(std::move(segment[i]));
            }
            offset = 0;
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
                core_->items.release();
            }
        }
        core_.reset();
    }

    explicit operator bool() const { return core_ != nullptr; }

  private:
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel(ChannelOptions);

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
            if (core.senders == 0 || core.waits_ended || Clock::now() >= deadline) {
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
std::pair<Sender<T>, Receiver<T>> make_channel(ChannelOptions options) {
    auto core = std::make_shared<detail::ChannelCore<T>>();
    core->options = options;
    return {Sender<T>(core), Receiver<T>(core)};
}

}  // namespace moss
