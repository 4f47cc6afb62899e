#include "gui/dbus_support.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace moss::testing {
namespace {

// Bounds each single wait in read_until, not the whole read, and the RequestName call.
constexpr int kStartTimeoutMs = 10'000;

// Reads what arrives on `fd` until `stop` is seen; nothing when the timeout passes first.
std::optional<std::string> read_until(int fd, char stop) {
    // Reads one byte at a time so nothing past `stop` is consumed. For example, "unix:path=/x\n"
    // gives "unix:path=/x" without the newline. End of file, a read error or a silent timeout all
    // give nothing.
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

// A pid of zero or below means the fork failed or nothing was started, so there is nothing to
// kill. waitpid reaps the killed child so it does not linger as a zombie.
void stop_child(pid_t pid) {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

// @DIR@ is replaced with the socket folder; the policy lets any connection own any name and send
// to any destination.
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

const char* kPortalIntrospection = R"(<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
</node>)";

// The record file's path, and the answer to give; without an answer, OpenFile calls are left
// hanging.
struct PortalPlan {
    std::string record;
    std::optional<PortalAnswer> answer;
};

// Heap-allocated in open_file and deleted by send_response, which runs once.
struct PendingResponse {
    GDBusConnection* bus;
    std::string sender;
    std::string handle;
    PortalAnswer answer;
};

// Results carry "uris" only when the answer has a URI, so an empty URI sends just the response
// code. The signal goes only to the caller, from the request handle's path.
gboolean send_response(gpointer data) {
    auto* pending = static_cast<PendingResponse*>(data);
    GVariantBuilder results;
    g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
    if (!pending->answer.uri.empty()) {
        const char* uris[] = {pending->answer.uri.c_str(), nullptr};
        g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, -1));
    }
    g_dbus_connection_emit_signal(pending->bus, pending->sender.c_str(), pending->handle.c_str(),
                                  "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(ua{sv})", pending->answer.response, &results),
                                  nullptr);
    delete pending;
    return G_SOURCE_REMOVE;
}

// Each OpenFile call is recorded as "OpenFile\tdirectory" or "OpenFile\tfiles"; missing options
// leave it "files" with an empty token.
void open_file(GDBusConnection* bus, const char* sender, const char*, const char*,
               const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
               gpointer data) {
    if (std::string(method) != "OpenFile") {
        return;
    }
    const auto* plan = static_cast<const PortalPlan*>(data);
    GVariant* options = g_variant_get_child_value(parameters, 2);
    gboolean directory = FALSE;
    const char* token = "";
    g_variant_lookup(options, "directory", "b", &directory);
    g_variant_lookup(options, "handle_token", "&s", &token);
    const std::string line = std::string("OpenFile\t") + (directory ? "directory" : "files") + "\n";
    if (FILE* out = std::fopen(plan->record.c_str(), "a")) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fclose(out);
    }
    if (!plan->answer) {
        // Kept without an answer: a caller that waits for one would hang.
        g_object_ref(invocation);
        g_variant_unref(options);
        return;
    }
    // The request object a portal makes for the caller's token.
    std::string caller = sender + 1;
    // The unique name with its leading ':' dropped and dots turned to underscores: ":1.42" gives
    // "1_42", so the handle ends in "/request/1_42/" plus the token.
    for (char& c : caller) {
        c = c == '.' ? '_' : c;
    }
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + caller + "/" + token;
    g_variant_unref(options);
    // The handle is returned before the Response signal is scheduled, so the caller holds the path
    // before the answer arrives `delay` milliseconds later on the child's main loop.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
    g_timeout_add(static_cast<guint>(plan->answer->delay.count()), send_response,
                  new PendingResponse{bus, sender, handle, *plan->answer});
}

// What a stand-in serves: the one interface in `xml` at `path`, under `name`.
struct Served {
    const char* name;
    const char* path;
    const char* xml;
    GDBusInterfaceMethodCallFunc on_call;
    // Handed to on_call as its user data.
    gpointer data;
};

// The stand-in's body, in the child: own the name, say so on `ready_fd`, then serve forever.
[[noreturn]] void serve(const std::string& address, const Served& served, int ready_fd) {
    // Each failing step exits with its own code; the parent only sees that no ready line came.
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (bus == nullptr) {
        ::_exit(2);
    }
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(served.xml, &error);
    const GDBusInterfaceVTable vtable = {served.on_call, nullptr, nullptr, {}};
    if (node == nullptr ||
        g_dbus_connection_register_object(bus, served.path, node->interfaces[0], &vtable,
                                          served.data, nullptr, &error) == 0) {
        ::_exit(3);
    }
    // Flag 4 asks not to be queued behind another owner, so a taken name fails at once rather than
    // waiting.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", served.name, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        kStartTimeoutMs, nullptr, &error);
    guint32 result = 0;
    if (reply == nullptr) {
        ::_exit(4);
    }
    g_variant_get(reply, "(u)", &result);
    if (result != 1) {  // primary owner
        ::_exit(5);
    }
    (void)::write(ready_fd, "\n", 1);
    // Dispatches method calls and the timeouts open_file schedules.
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    ::_exit(0);
}

// Starts a stand-in that serves `served` on the bus at `address`; its process, and whether it
// came to own the name.
std::pair<pid_t, bool> start_stand_in(const std::string& address, const Served& served) {
    int fds[2];
    // The parent closes its write end after forking, so a child that dies before it is ready gives
    // end of file at once, not a wait for the timeout.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return {-1, false};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        serve(address, served, fds[1]);
    }
    ::close(fds[1]);
    // A failed fork gives pid -1 and not ready.
    const bool ready = pid > 0 && read_until(fds[0], '\n').has_value();
    ::close(fds[0]);
    return {pid, ready};
}

}  // namespace

PrivateBus::PrivateBus(const TempDir& dir) {
    const std::filesystem::path socket_dir = dir.folder("bus");
    std::string config = kBusConfig;
    // Five characters is the length of "@DIR@".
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
    // The child clears close-on-exec on the write end so dbus-daemon inherits it and can print its
    // address there; its standard error goes to /dev/null.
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
        // The daemon prints its address as one newline-ended line; if nothing arrives, the address
        // stays empty.
        address_ = read_until(fds[0], '\n').value_or("");
    }
    ::close(fds[0]);
}

PrivateBus::~PrivateBus() {
    stop_child(pid_);
}

StandInFileManager::StandInFileManager(const std::string& bus_address,
                                       std::filesystem::path record) {
    // The child works on its fork-time copy of this string, which stays valid because serve never
    // returns.
    const std::string record_text = record.string();
    std::tie(pid_, ready_) = start_stand_in(
        bus_address, {"org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                      kIntrospection, record_call, const_cast<char*>(record_text.c_str())});
}

StandInFileManager::~StandInFileManager() {
    stop_child(pid_);
}

StandInPortal::StandInPortal(const std::string& bus_address, std::filesystem::path record,
                             std::optional<PortalAnswer> answer) {
    // The plan lives in this frame; the child uses its own copy of it for as long as it serves.
    PortalPlan plan{record.string(), std::move(answer)};
    std::tie(pid_, ready_) = start_stand_in(
        bus_address, {"org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                      kPortalIntrospection, open_file, &plan});
}

StandInPortal::~StandInPortal() {
    stop_child(pid_);
}

}  // namespace moss::testing
