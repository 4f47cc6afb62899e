#include "platform/gui/folder_dialog.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/gui/bus_deadline.h"
#include "platform/gui/finalize_watch.h"

namespace moss {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// The request object the portal will create for our handle token: the sender's unique name
// without its colon, dots as underscores.
std::string request_path(const char* unique_name, const std::string& token) {
    std::string sender = unique_name != nullptr ? unique_name : "";
    if (!sender.empty() && sender.front() == ':') {
        sender.erase(0, 1);
    }
    for (char& c : sender) {
        if (c == '.') {
            c = '_';
        }
    }
    return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

struct PortalWait {
    GMainLoop* loop = nullptr;
    PickerRun run;
    bool answered = false;
};

void on_response(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                 GVariant* parameters, gpointer data) {
    auto* wait = static_cast<PortalWait*>(data);
    guint32 response = 2;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    wait->answered = true;
    if (response == 0) {
        // A choice without a local path cannot be scanned: answered, but with nothing.
        wait->run.outcome = PickerRun::Outcome::Cancelled;
        const gchar** uris = nullptr;
        if (results != nullptr && g_variant_lookup(results, "uris", "^a&s", &uris) &&
            uris != nullptr && uris[0] != nullptr) {
            GFile* file = g_file_new_for_uri(uris[0]);
            if (char* path = g_file_get_path(file)) {
                wait->run.outcome = PickerRun::Outcome::Chosen;
                wait->run.folder = path;
                g_free(path);
            }
            g_object_unref(file);
        }
        g_free(uris);
    } else if (response == 1) {
        wait->run.outcome = PickerRun::Outcome::Cancelled;
    } else {
        wait->run.outcome = PickerRun::Outcome::Unavailable;
    }
    if (results != nullptr) {
        g_variant_unref(results);
    }
    g_main_loop_quit(wait->loop);
}

void on_portal_vanished(GDBusConnection*, const gchar*, gpointer data) {
    auto* wait = static_cast<PortalWait*>(data);
    if (!wait->answered) {
        wait->run.outcome = PickerRun::Outcome::Unavailable;
        g_main_loop_quit(wait->loop);
    }
}

guint subscribe_response(GDBusConnection* bus, const std::string& path, PortalWait& wait) {
    return g_dbus_connection_signal_subscribe(
        bus, kPortalName, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, on_response, &wait, nullptr);
}

// How long a pick may wait for the connection it made, its stream and socket to be released
// once it is done with them: normally at once, but under load the bus's worker thread may take a
// while. Past it the pick returns all the same, so that a broken release cannot hang the picker.
constexpr std::chrono::seconds kReleaseBound{2};

// Ends a private connection; what it still owes the context is run by the caller.
void close_connection(GDBusConnection* bus, GMainContext* context) {
    bool closed = false;
    g_dbus_connection_close(
        bus, nullptr,
        [](GObject*, GAsyncResult*, gpointer done) { *static_cast<bool*>(done) = true; }, &closed);
    while (!closed) {
        g_main_context_iteration(context, TRUE);
    }
    g_object_unref(bus);
}

// The portal's file chooser in folder mode. Unavailable when there is no session bus or no
// portal, the portal fails, or the bus or the portal has not said within the bound that the
// dialog is open. Returns only once what it made is released (within a bound): a callback the
// bus's worker thread queues on the context after the pick would hold the connection, which
// holds the context, and with them a socket and an eventfd for the rest of the run.
PickerRun portal_pick(GMainContext* context) {
    FinalizeWatch made(context);
    BusDeadline deadline(kPortalOpenBound);
    GDBusConnection* bus = deadline.connect(made);
    if (bus == nullptr) {
        made.run_until_finalized(kReleaseBound);
        return {};
    }
    PortalWait wait;
    wait.loop = g_main_loop_new(context, FALSE);
    const std::string token = "mossgrange" + std::to_string(g_random_int());
    std::string path = request_path(g_dbus_connection_get_unique_name(bus), token);
    // Subscribed before the call, so that a quick answer is not missed.
    guint subscription = subscribe_response(bus, path, wait);
    const guint watch =
        g_bus_watch_name_on_connection(bus, kPortalName, G_BUS_NAME_WATCHER_FLAGS_NONE, nullptr,
                                       on_portal_vanished, &wait, nullptr);

    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
    GError* error = nullptr;
    // The deadline, not a timeout of the call's own, ends this wait.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kPortalName, kPortalPath, "org.freedesktop.portal.FileChooser", "OpenFile",
        g_variant_new("(ssa{sv})", "", "", &options), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
        G_MAXINT, deadline.cancellable(), &error);
    g_clear_error(&error);
    // The dialog is open: the user takes as long as they like.
    deadline.lift();
    if (reply != nullptr) {
        const gchar* handle = nullptr;
        g_variant_get(reply, "(&o)", &handle);
        // Older portals choose the request path themselves.
        if (handle != nullptr && path != handle && !wait.answered) {
            g_dbus_connection_signal_unsubscribe(bus, subscription);
            path = handle;
            subscription = subscribe_response(bus, path, wait);
        }
        g_variant_unref(reply);
        if (!wait.answered) {
            g_main_loop_run(wait.loop);
        }
    }
    g_bus_unwatch_name(watch);
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    close_connection(bus, context);
    g_main_loop_unref(wait.loop);
    made.run_until_finalized(kReleaseBound);
    return wait.run;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    return text;
}

}  // namespace

PickerRun run_picker_program(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return {};
    }
    // Everything the child needs is made before the fork: after it, only exec-safe calls.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The picker must not outlive us: it dies with the thread that waits for it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        if (null_fd >= 0) {
            ::dup2(null_fd, STDIN_FILENO);
            ::dup2(null_fd, STDERR_FILENO);
        }
        ::dup2(out[1], STDOUT_FILENO);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (null_fd >= 0) {
        ::close(null_fd);
    }
    if (pid < 0) {
        ::close(out[0]);
        return {};
    }
    std::string text = read_all(out[0]);
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    PickerRun run;
    if (!WIFEXITED(status)) {
        return run;
    }
    const int code = WEXITSTATUS(status);
    if (code == 1) {
        run.outcome = PickerRun::Outcome::Cancelled;
    } else if (code == 0) {
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        run.outcome = text.empty() ? PickerRun::Outcome::Cancelled : PickerRun::Outcome::Chosen;
        run.folder = std::move(text);
    }
    return run;
}

PickerRun pick_folder() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    PickerRun run = portal_pick(context);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    if (run.outcome == PickerRun::Outcome::Unavailable) {
        run = run_picker_program({"zenity", "--file-selection", "--directory"});
    }
    if (run.outcome == PickerRun::Outcome::Unavailable) {
        run = run_picker_program({"kdialog", "--getexistingdirectory"});
    }
    return run;
}

}  // namespace moss
