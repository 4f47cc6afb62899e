#include "platform/gui/finalize_watch.h"

#include <atomic>

namespace moss {

// Shared with each watched object until it is finalized, so that one finalized after the watch
// has given up touches nothing freed.
struct FinalizeWatch::Count {
    explicit Count(GMainContext* c) : context(g_main_context_ref(c)) {}
    ~Count() { g_main_context_unref(context); }
    Count(const Count&) = delete;
    Count& operator=(const Count&) = delete;

    GMainContext* const context;
    std::atomic<int> alive = 0;
};

namespace {

constexpr const char* kKey = "moss-finalize-watch";

}  // namespace

// Runs in whichever thread finalizes the object: object data is dropped only when the object
// itself is, after its subclasses have let go of what they held (a stream's socket).
void FinalizeWatch::on_finalized(gpointer data) {
    auto* count = static_cast<std::shared_ptr<Count>*>(data);
    --(*count)->alive;
    g_main_context_wakeup((*count)->context);
    delete count;
}

FinalizeWatch::FinalizeWatch(GMainContext* context) : count_(std::make_shared<Count>(context)) {}

void FinalizeWatch::watch(gpointer object) {
    ++count_->alive;
    g_object_set_data_full(G_OBJECT(object), kKey, new std::shared_ptr<Count>(count_),
                           on_finalized);
}

bool FinalizeWatch::run_until_finalized(std::chrono::milliseconds bound) {
    GMainContext* context = count_->context;
    bool passed = false;
    GSource* timeout = g_timeout_source_new(static_cast<guint>(bound.count()));
    g_source_set_callback(
        timeout,
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &passed, nullptr);
    g_source_attach(timeout, context);
    // A finalize on another thread wakes the context, so this blocks only while nothing happens.
    while (count_->alive > 0 && !passed) {
        g_main_context_iteration(context, TRUE);
    }
    g_source_destroy(timeout);
    g_source_unref(timeout);
    // Whatever is left queued holds the context, and what it refers to, until it runs.
    while (g_main_context_iteration(context, FALSE)) {
    }
    return count_->alive == 0;
}

}  // namespace moss
