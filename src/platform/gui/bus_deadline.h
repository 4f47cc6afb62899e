// A private connection to the session bus whose waits end at a deadline: the connect, the
// handshake, and every call on it until the deadline is lifted. A bus daemon or peer that
// accepts and never answers then costs the caller the bound, not its thread.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/gui/finalize_watch.h"

namespace moss {

class BusDeadline {
  public:
    // Starts counting at once, on a watch thread of its own that ends when the deadline passes
    // or is lifted. When no thread can be made the deadline counts as passed.
    explicit BusDeadline(std::chrono::milliseconds bound);
    // Lifts the deadline.
    ~BusDeadline();
    BusDeadline(const BusDeadline&) = delete;
    BusDeadline& operator=(const BusDeadline&) = delete;

    // A new private connection to the session bus (its loss ends nothing but itself), owned by
    // the caller; null when there is no bus (an address that would start one counts as none),
    // the bus fails, or the deadline passed. Connection signals and callbacks go to the
    // thread-default main context of the calling thread; until they have run they hold the
    // connection and its socket, also after a failure, and the bus's worker thread may queue
    // them late. The stream and the connection made are added to `made`, for the caller to run
    // that context until they are finalized.
    GDBusConnection* connect(FinalizeWatch& made);
    // Cancelled when the deadline passes: for calls made on the connection before it is lifted.
    GCancellable* cancellable() const { return cancel_; }
    // From now on the connection's waits are the caller's: nothing is ended any more.
    void lift();

  private:
    void watch(std::chrono::steady_clock::time_point until);
    // Keeps a duplicate of the connection's socket to shut down at the deadline; false when the
    // stream is no socket or the deadline has passed already.
    bool hold_socket(GIOStream* stream);

    GCancellable* const cancel_;
    std::mutex mutex_;
    std::condition_variable lifted_signal_;
    bool lifted_ = false;
    bool passed_ = false;
    int socket_ = -1;
    std::thread watch_;
};

}  // namespace moss
