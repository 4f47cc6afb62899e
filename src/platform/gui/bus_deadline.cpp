#include "platform/gui/bus_deadline.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string_view>
#include <system_error>

#include "platform/thread_name.h"

namespace moss {

BusDeadline::BusDeadline(std::chrono::milliseconds bound) : cancel_(g_cancellable_new()) {
    try {
        watch_ =
            std::thread([this, until = std::chrono::steady_clock::now() + bound] { watch(until); });
    } catch (const std::system_error&) {
        passed_ = true;
        g_cancellable_cancel(cancel_);
    }
}

BusDeadline::~BusDeadline() {
    lift();
    g_object_unref(cancel_);
}

void BusDeadline::watch(std::chrono::steady_clock::time_point until) {
    name_current_thread("bus_deadline");
    std::unique_lock lock(mutex_);
    if (lifted_signal_.wait_until(lock, until, [this] { return lifted_; })) {
        return;
    }
    passed_ = true;
    g_cancellable_cancel(cancel_);
    // The bus's Hello inside the handshake takes no cancellable, and a call may wait past it: a
    // socket shut down ends them all, and the portal drops the requests of a peer that left.
    if (socket_ >= 0) {
        ::shutdown(socket_, SHUT_RDWR);
    }
}

void BusDeadline::lift() {
    {
        std::lock_guard lock(mutex_);
        lifted_ = true;
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }
    lifted_signal_.notify_all();
    if (watch_.joinable()) {
        watch_.join();
    }
}

bool BusDeadline::hold_socket(GIOStream* stream) {
    if (!G_IS_SOCKET_CONNECTION(stream)) {
        return false;
    }
    GSocket* socket = g_socket_connection_get_socket(G_SOCKET_CONNECTION(stream));
    std::lock_guard lock(mutex_);
    if (passed_ || lifted_) {
        return false;
    }
    // A duplicate of our own: GLib may close its descriptor while the watch still holds this
    // one, and a number that was reused meanwhile must not be shut down.
    socket_ = ::fcntl(g_socket_get_fd(socket), F_DUPFD_CLOEXEC, 0);
    return socket_ >= 0;
}

GDBusConnection* BusDeadline::connect(FinalizeWatch& made) {
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, cancel_, &error);
    g_clear_error(&error);
    // Starting a bus spawns a program and waits for it with no way to stop the wait.
    if (address == nullptr || std::string_view(address).starts_with("autolaunch:")) {
        g_free(address);
        return nullptr;
    }
    GIOStream* stream = g_dbus_address_get_stream_sync(address, nullptr, cancel_, &error);
    g_free(address);
    g_clear_error(&error);
    if (stream == nullptr) {
        return nullptr;
    }
    // A connection that failed is never seen here, but it holds the stream until its end.
    made.watch(stream);
    GDBusConnection* bus = nullptr;
    if (hold_socket(stream)) {
        bus = g_dbus_connection_new_sync(
            stream, nullptr,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, cancel_, &error);
        g_clear_error(&error);
        if (bus != nullptr) {
            made.watch(bus);
        }
    } else {
        g_io_stream_close(stream, nullptr, nullptr);
    }
    g_object_unref(stream);
    return bus;
}

}  // namespace moss
