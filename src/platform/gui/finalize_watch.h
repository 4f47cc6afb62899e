// Waits until GLib objects are finalized, whichever thread drops them last, while running the
// main context that may hold their last references: a bus connection's worker thread queues
// callbacks there that keep the connection, its stream and its socket alive, and may queue them
// after the work that made them has otherwise ended.
#pragma once

#include <glib-object.h>

#include <chrono>
#include <memory>

namespace moss {

class FinalizeWatch {
  public:
    // `context` is run by the calling thread: its thread-default context, or one no other
    // thread runs.
    explicit FinalizeWatch(GMainContext* context);
    FinalizeWatch(const FinalizeWatch&) = delete;
    FinalizeWatch& operator=(const FinalizeWatch&) = delete;

    // Counts `object` as alive until it is finalized; one watch at a time per object. An object
    // that outlives the watch does no harm.
    void watch(gpointer object);

    // Runs the context until every watched object is finalized or `bound` has passed, then
    // runs what is still queued on it; true when all of them are finalized.
    bool run_until_finalized(std::chrono::milliseconds bound);

  private:
    struct Count;
    static void on_finalized(gpointer data);

    std::shared_ptr<Count> count_;
};

}  // namespace moss
