// Waiting for the objects a piece of work made to be released, the ways a bus connection's are:
// at once, by a callback another thread queues on the work's context only after the work would
// have returned, or on another thread with nothing queued. Each object is a stream over one end
// of a socket pair, as a bus connection's is: the other end tells when its socket is closed.
#include "platform/gui/finalize_watch.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace moss {
namespace {

using std::chrono::milliseconds;

// Far past any release below: a run that ends at it has missed one.
constexpr milliseconds kGenerousBound{20000};
// Long enough that a run that does not wait has returned before the release.
constexpr milliseconds kLate{200};

struct SocketStream {
    GObject* stream = nullptr;
    int peer = -1;
};

SocketStream socket_stream() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return {};
    }
    GSocket* socket = g_socket_new_from_fd(ends[0], nullptr);
    if (socket == nullptr) {
        ::close(ends[0]);
        ::close(ends[1]);
        return {};
    }
    GSocketConnection* stream = g_socket_connection_factory_create_connection(socket);
    g_object_unref(socket);
    return {G_OBJECT(stream), ends[1]};
}

// The peer reads end of file, without waiting, once the stream's end is closed.
bool closed(const SocketStream& s) {
    char byte = 0;
    return ::recv(s.peer, &byte, 1, MSG_DONTWAIT) == 0;
}

class FinalizeWatchTest : public ::testing::Test {
  protected:
    FinalizeWatchTest() { g_main_context_push_thread_default(context_); }
    ~FinalizeWatchTest() override {
        if (releaser_.joinable()) {
            releaser_.join();
        }
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    GMainContext* const context_ = g_main_context_new();
    std::thread releaser_;
};

struct Release {
    const char* what;
    std::function<std::thread(GObject* object, GMainContext* context)> start;
};

TEST_F(FinalizeWatchTest, ARunEndsOnlyOnceTheObjectIsFinalized) {
    for (const Release& release : {
             Release{"dropped before the run",
                     [](GObject*object, GMainContext*) {
                         g_object_unref(object);
                         return std::thread();
                     }},
             Release{"dropped by a callback another thread queues late",
                     [](GObject*object, GMainContext*context) {
                         return std::thread([object, context] {
                             std::this_thread::sleep_for(kLate);
                             GSource* idle = g_idle_source_new();
                             g_source_set_callback(
                                 idle,
                                 [](gpointer data) -> gboolean {
                                     g_object_unref(data);
                                     return G_SOURCE_REMOVE;
                                 },
                                 object, nullptr);
                             g_source_attach(idle, context);
                             g_source_unref(idle);
                         });
                     }},
             Release{"dropped on another thread with nothing queued",
                     [](GObject*object, GMainContext*) {
                         return std::thread([object] {
                             std::this_thread::sleep_for(kLate);
                             g_object_unref(object);
                         });
                     }},
         }) {
        SCOPED_TRACE(release.what);
        const SocketStream made = socket_stream();
        ASSERT_NE(made.stream, nullptr) << "no socket pair";
        FinalizeWatch watch(context_);
        watch.watch(made.stream);
        releaser_ = release.start(made.stream, context_);
        EXPECT_TRUE(watch.run_until_finalized(kGenerousBound));
        EXPECT_TRUE(closed(made)) << "the socket outlived the run";
        EXPECT_FALSE(g_main_context_pending(context_)) << "something still holds the context";
        if (releaser_.joinable()) {
            releaser_.join();
        }
        ::close(made.peer);
    }
}

// An object that is never released costs the bound, not the thread; released after the watch
// is gone, it touches nothing of it.
TEST_F(FinalizeWatchTest, AnObjectNeverReleasedEndsTheRunAtTheBound) {
    const SocketStream kept = socket_stream();
    const SocketStream released = socket_stream();
    ASSERT_NE(kept.stream, nullptr) << "no socket pair";
    ASSERT_NE(released.stream, nullptr) << "no socket pair";
    {
        FinalizeWatch watch(context_);
        watch.watch(kept.stream);
        watch.watch(released.stream);
        g_object_unref(released.stream);
        EXPECT_FALSE(watch.run_until_finalized(milliseconds(50)));
        EXPECT_TRUE(closed(released));
    }
    EXPECT_FALSE(closed(kept));
    releaser_ = std::thread([stream = kept.stream] { g_object_unref(stream); });
    releaser_.join();
    EXPECT_TRUE(closed(kept));
    ::close(kept.peer);
    ::close(released.peer);
}

}  // namespace
}  // namespace moss
