#include "gui/dbus_support.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace moss::testing {
namespace {

constexpr int kStartTimeoutMs = 10'000;

// Reads what arrives on `fd` until `stop` is seen; nothing when the timeout passes first.
std::optional<std::string> read_until(int fd, char stop) {
    std::string text;
    pollfd waiting{fd, POLLIN, 0};
    while (::poll(&waiting, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        if (::read(fd, &c, 1) != 1) {
            break;
        }
        if (c == stop) {
            return text;
        }
        text += c;
    }
    return std::nullopt;
}

void stop_child(pid_t pid) {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

const char* kBusConfig =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@DIR@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

const char* kIntrospection = R"(<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="uris" direction="in"/>
      <arg type="s" name="startup_id" direction="in"/>
    </method>
  </interface>
</node>)";

void record_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                 GVariant* parameters, GDBusMethodInvocation* invocation, gpointer record) {
    if (std::string(method) != "ShowItems") {
        return;
    }
    GDBusMessage* message = g_dbus_method_invocation_get_message(invocation);
    const bool no_reply =
        (g_dbus_message_get_flags(message) & G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED) != 0;
    GVariantIter* uris = nullptr;
    const char* startup_id = nullptr;
    g_variant_get(parameters, "(as&s)", &uris, &startup_id);
    std::string line = std::string(no_reply ? "1" : "0") + "\t" + startup_id;
    const char* uri = nullptr;
    while (g_variant_iter_loop(uris, "&s", &uri)) {
        line += std::string("\t") + uri;
    }
    g_variant_iter_free(uris);
    line += "\n";
    if (FILE* out = std::fopen(static_cast<const char*>(record), "a")) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fclose(out);
    }
    // Kept without an answer: a caller that waits for one would hang.
    g_object_ref(invocation);
}

// The stand-in's body, in the child: own the name, say so on `ready_fd`, then serve forever.
[[noreturn]] void serve_file_manager(const std::string& address, const std::string& record,
                                     int ready_fd) {
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        ::_exit(2);
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    static const GDBusInterfaceVTable vtable = {record_call, nullptr, nullptr, {}};
    if (node == nullptr || g_dbus_connection_register_object(
                               bus, "/org/freedesktop/FileManager1", node->interfaces[0], &vtable,
                               const_cast<char*>(record.c_str()), nullptr, &error) == 0) {
        ::_exit(3);
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.FileManager1", 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, kStartTimeoutMs, nullptr, &error);
    guint32 result = 0;
    if (reply == nullptr) {
        ::_exit(4);
    }
    g_variant_get(reply, "(u)", &result);
    if (result != 1) {  // primary owner
        ::_exit(5);
    }
    (void)::write(ready_fd, "\n", 1);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    ::_exit(0);
}

}  // namespace

PrivateBus::PrivateBus(const TempDir& dir) {
    const std::filesystem::path socket_dir = dir.folder("bus");
    std::string config = kBusConfig;
    config.replace(config.find("@DIR@"), 5, socket_dir.string());
    const std::filesystem::path config_file = dir.path() / "bus.conf";
    write_text(config_file, config);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    const std::string print_address = "--print-address=" + std::to_string(fds[1]);
    const std::string config_arg = "--config-file=" + config_file.string();
    std::vector<const char*> argv = {"/usr/bin/dbus-daemon", config_arg.c_str(), "--nofork",
                                     print_address.c_str(), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
        ::fcntl(fds[1], F_SETFD, 0);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execv(argv[0], const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ > 0) {
        address_ = read_until(fds[0], '\n').value_or("");
    }
    ::close(fds[0]);
}

PrivateBus::~PrivateBus() {
    stop_child(pid_);
}

StandInFileManager::StandInFileManager(const std::string& bus_address,
                                       std::filesystem::path record) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    const std::string record_text = record.string();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        serve_file_manager(bus_address, record_text, fds[1]);
    }
    ::close(fds[1]);
    ready_ = pid_ > 0 && read_until(fds[0], '\n').has_value();
    ::close(fds[0]);
}

StandInFileManager::~StandInFileManager() {
    stop_child(pid_);
}

SilentBus::SilentBus(const TempDir& dir, std::filesystem::path marker) {
    const std::string socket_path = (dir.path() / "silent-bus").string();
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (socket_path.size() >= sizeof(where.sun_path)) {
        return;
    }
    std::memcpy(where.sun_path, socket_path.c_str(), socket_path.size() + 1);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening < 0) {
        return;
    }
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) != 0 ||
        ::listen(listening, 16) != 0) {
        ::close(listening);
        return;
    }
    const std::string marker_text = marker.string();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Every connection is kept open and never read from or written to.
        for (;;) {
            if (::accept(listening, nullptr, nullptr) >= 0) {
                ::close(::open(marker_text.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
            }
        }
    }
    ::close(listening);
    if (pid_ > 0) {
        address_ = "unix:path=" + socket_path;
    }
}

SilentBus::~SilentBus() {
    stop_child(pid_);
}

}  // namespace moss::testing
