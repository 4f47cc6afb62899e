#include "support/silent_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace moss::testing {
namespace {

constexpr int kMaxClients = 64;

// One client's side of the handshake: the lines it sent so far that have no end yet.
struct Client {
    int fd = -1;
    // Cleared by BEGIN; take_input then keeps reading and drops whatever follows, so the client
    // gets no further answer.
    bool talking = true;  // still in the handshake
    // Bytes past 512 on one line are dropped, so an over-long line is answered as its first 512
    // bytes.
    char line[512] = {};
    std::size_t length = 0;
};

void say(int fd, const char* text) {
    (void)::write(fd, text, std::strlen(text));
}

// Answers one handshake line as a bus that accepts anyone; the client is then left unanswered.
void answer(Client& client) {
    const std::string_view line(client.line, client.length);
    // AUTH with no mechanism asks which mechanisms the server has; the reply offers EXTERNAL
    // alone.
    if (line == "AUTH") {
        say(client.fd, "REJECTED EXTERNAL\r\n");
    } else if (line == "AUTH EXTERNAL") {
        say(client.fd, "DATA\r\n");
    } else if (line.starts_with("AUTH EXTERNAL ") || line.starts_with("DATA")) {
        // An initial response on the AUTH line or a DATA reply is accepted without looking at it,
        // and OK carries a fixed server id.
        say(client.fd, "OK 0123456789abcdef0123456789abcdef\r\n");
    } else if (line == "NEGOTIATE_UNIX_FD") {
        say(client.fd, "AGREE_UNIX_FD\r\n");
    } else if (line == "BEGIN") {
        client.talking = false;
    } else {
        say(client.fd, "ERROR\r\n");
    }
}

// Takes what a client sent; false once it has gone.
bool take_input(Client& client) {
    char buffer[4096];
    const ssize_t got = ::read(client.fd, buffer, sizeof buffer);
    if (got <= 0) {
        return false;
    }
    for (ssize_t i = 0; i < got && client.talking; ++i) {
        const char c = buffer[i];
        // A line ends at CRLF, and the \r is taken off before answering; NUL bytes are dropped,
        // which also discards the NUL a D-Bus client sends before its first line.
        if (c == '\n' && client.length > 0 && client.line[client.length - 1] == '\r') {
            --client.length;
            answer(client);
            client.length = 0;
        } else if (c != '\0' && client.length < sizeof client.line) {
            client.line[client.length++] = c;
        }
    }
    return true;
}

// The child's body: no allocation, as it may be forked from a process with threads.
[[noreturn]] void serve(int listening, const char* record, bool handshake) {
    Client clients[kMaxClients];
    pollfd waiting[kMaxClients + 1];
    for (;;) {
        int count = 0;
        waiting[count++] = {listening, POLLIN, 0};
        for (const Client& client : clients) {
            // In from_the_start mode clients are never polled, so nothing they send is read or
            // answered.
            if (client.fd >= 0 && handshake) {
                waiting[count++] = {client.fd, POLLIN, 0};
            }
        }
        // No timeout; a failed or interrupted poll just rebuilds the set and waits again.
        if (::poll(waiting, static_cast<nfds_t>(count), -1) <= 0) {
            continue;
        }
        if ((waiting[0].revents & POLLIN) != 0) {
            const int fd = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                // Opened per connection with O_APPEND and closed at once, so each line lands at
                // the end and the test can read it while the child runs.
                const int out = ::open(record, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
                say(out, "connection\n");
                ::close(out);
                for (Client& client : clients) {
                    if (client.fd < 0) {
                        client = Client{};
                        client.fd = fd;
                        break;
                    }
                }
            }
        }
        for (int i = 1; i < count; ++i) {
            if (waiting[i].revents == 0) {
                continue;
            }
            for (Client& client : clients) {
                if (client.fd == waiting[i].fd && !take_input(client)) {
                    ::close(client.fd);
                    client.fd = -1;
                }
            }
        }
    }
}

}  // namespace

SilentBus::SilentBus(const TempDir& dir, std::filesystem::path record, Silence silence) {
    const std::string socket_path = (dir.path() / "silent-bus").string();
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL; a longer path leaves the address empty and
    // starts no child.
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
    const std::string record_text = record.string();
    // The record path is made into text before the fork, so the child only reads memory that
    // already exists.
    pid_ = ::fork();
    if (pid_ == 0) {
        serve(listening, record_text.c_str(), silence == Silence::after_the_handshake);
    }
    ::close(listening);
    if (pid_ > 0) {
        address_ = "unix:path=" + socket_path;
    }
}

SilentBus::~SilentBus() {
    // serve never returns, so the child is ended with SIGKILL and then reaped, leaving no zombie.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

}  // namespace moss::testing
