#include "platform/gui/file_manager.h"

#include <gio/gio.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/thread_name.h"

namespace moss {
namespace {

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";
// Questions to the bus daemon itself; it answers at once unless it hangs.
constexpr int kBusQueryTimeoutMs = 2000;

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
using GString = std::unique_ptr<char, GFreeDeleter>;

std::string take_message(GError*& error) {
    std::string text = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return text;
}

// A private connection to the session bus, so that its loss cannot end the program (the shared
// one exits the process when the bus goes away). None when there is no bus; an address that
// would start one ("autolaunch:") counts as none.
GPtr<GDBusConnection> connect_session_bus(GCancellable* cancel) {
    GError* error = nullptr;
    GString address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, cancel, &error));
    if (!address) {
        g_clear_error(&error);
        return nullptr;
    }
    if (std::string_view(address.get()).starts_with("autolaunch:")) {
        return nullptr;
    }
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancel, &error);
    g_clear_error(&error);
    return GPtr<GDBusConnection>(connection);
}

// The bus daemon's answer to one of its own methods; null on any failure.
GVariant* ask_bus(GDBusConnection* bus, const char* method, GVariant* parameters,
                  const GVariantType* reply_type, GCancellable* cancel) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        parameters, reply_type, G_DBUS_CALL_FLAGS_NONE, kBusQueryTimeoutMs, cancel, &error);
    g_clear_error(&error);
    return reply;
}

bool file_manager_available(GDBusConnection* bus, GCancellable* cancel) {
    if (GVariant* owned = ask_bus(bus, "NameHasOwner", g_variant_new("(s)", kFileManagerName),
                                  G_VARIANT_TYPE("(b)"), cancel)) {
        gboolean has_owner = FALSE;
        g_variant_get(owned, "(b)", &has_owner);
        g_variant_unref(owned);
        if (has_owner) {
            return true;
        }
    }
    GVariant* names = ask_bus(bus, "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), cancel);
    if (names == nullptr) {
        return false;
    }
    bool found = false;
    GVariantIter* iter = nullptr;
    const char* name = nullptr;
    g_variant_get(names, "(as)", &iter);
    while (g_variant_iter_loop(iter, "&s", &name)) {
        if (std::string_view(name) == kFileManagerName) {
            found = true;
        }
    }
    g_variant_iter_free(iter);
    g_variant_unref(names);
    return found;
}

// Sends ShowItems marked as expecting no reply and waits only until it has left our socket.
Result<void, std::string> send_show_items(GDBusConnection* bus, const char* uri,
                                          GCancellable* cancel) {
    GPtr<GDBusMessage> message(g_dbus_message_new_method_call(kFileManagerName, kFileManagerPath,
                                                              kFileManagerName, "ShowItems"));
    const char* uris[] = {uri, nullptr};
    g_dbus_message_set_body(message.get(), g_variant_new("(^ass)", uris, ""));
    g_dbus_message_set_flags(message.get(), G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
    GError* error = nullptr;
    if (!g_dbus_connection_send_message(bus, message.get(), G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr,
                                        &error) ||
        !g_dbus_connection_flush_sync(bus, cancel, &error)) {
        return Unexpected(take_message(error));
    }
    return {};
}

Result<void, std::string> open_with_default_handler(const std::filesystem::path& folder) {
    GError* error = nullptr;
    GString uri(g_filename_to_uri(folder.c_str(), nullptr, &error));
    if (!uri) {
        return Unexpected(take_message(error));
    }
    // GIO splits the handler's command line into arguments itself and spawns it detached
    // (through an intermediate child that it reaps), so no shell and no zombie.
    if (!g_app_info_launch_default_for_uri(uri.get(), nullptr, &error)) {
        return Unexpected(take_message(error));
    }
    return {};
}

// Every wait on the bus ends when `cancel` is cancelled; the default handler is then not tried,
// as GIO would reach for the same bus without a way to stop it.
Result<void, std::string> reveal_with(const std::filesystem::path& path, GCancellable* cancel) {
    GError* error = nullptr;
    GString uri(g_filename_to_uri(path.c_str(), nullptr, &error));
    if (!uri) {
        return Unexpected(take_message(error));
    }
    if (GPtr<GDBusConnection> bus = connect_session_bus(cancel);
        bus && file_manager_available(bus.get(), cancel)) {
        auto sent = send_show_items(bus.get(), uri.get(), cancel);
        g_dbus_connection_close_sync(bus.get(), nullptr, nullptr);
        if (sent) {
            return sent;
        }
    }
    if (g_cancellable_is_cancelled(cancel)) {
        return Unexpected(std::string("cancelled"));
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : path;
    return open_with_default_handler(folder);
}

}  // namespace

Result<void, std::string> reveal_in_file_manager(const std::filesystem::path& path) {
    return reveal_with(path, nullptr);
}

struct FileManagerReveal::Shared {
    Shared() : cancel(g_cancellable_new()) {}
    ~Shared() { g_object_unref(cancel); }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    std::mutex mutex;
    std::optional<std::filesystem::path> waiting;
    bool serving = false;
    bool closed = false;
    GCancellable* const cancel;
};

FileManagerReveal::FileManagerReveal() : shared_(std::make_shared<Shared>()) {}

FileManagerReveal::~FileManagerReveal() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        shared_->waiting.reset();
    }
    g_cancellable_cancel(shared_->cancel);
}

void FileManagerReveal::reveal(const std::filesystem::path& path) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->closed) {
        return;
    }
    shared_->waiting = path;
    if (shared_->serving) {
        return;
    }
    try {
        std::thread([shared = shared_] { serve(shared); }).detach();
        shared_->serving = true;
    } catch (const std::system_error&) {
        // No thread, no reveal: its failures are dropped like any other.
        shared_->waiting.reset();
    }
}

void FileManagerReveal::serve(const std::shared_ptr<Shared>& shared) {
    name_current_thread("reveal");
    for (;;) {
        std::filesystem::path path;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->closed || !shared->waiting) {
                shared->serving = false;
                return;
            }
            path = std::move(*shared->waiting);
            shared->waiting.reset();
        }
        try {
            (void)reveal_with(path, shared->cancel);
        } catch (...) {
            // Nothing leaves this thread; a failed reveal is dropped.
        }
    }
}

}  // namespace moss
