/*
 * Saves PATH and the session bus address on construction, points PATH at a fresh folder and the
 * bus at a socket path that does not exist, and puts both back on destruction, unsetting a
 * variable that was unset before.
 */
#include "support/stand_in_pickers.h"

#include <stdlib.h>
#include <sys/stat.h>

namespace moss::testing {

namespace {

std::optional<std::string> current(const char* name) {
    const char* value = ::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void put_back(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

StandInPickers::StandInPickers()
    : path_(current("PATH")), bus_(current("DBUS_SESSION_BUS_ADDRESS")) {
    ::setenv("PATH", bin_.text().c_str(), 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
}

StandInPickers::~StandInPickers() {
    put_back("PATH", path_);
    put_back("DBUS_SESSION_BUS_ADDRESS", bus_);
}

void StandInPickers::add(const std::string& name, const std::string& body) const {
    const auto file = bin_ / name;
    // The shell line makes the file run as a script once chmod marks it executable.
    write_text(file, "#!/bin/sh\n" + body + "\n");
    ::chmod(file.c_str(), 0755);
}

}  // namespace moss::testing
