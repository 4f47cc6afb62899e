// Showing a file or folder in the desktop's file manager.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "util/result.h"

namespace moss {

// Asks the session's file manager (org.freedesktop.FileManager1.ShowItems) to show the path
// selected, without waiting for its answer. Without a session bus, or when no file manager owns
// or can be started under that name, opens the containing folder with the desktop's default
// handler instead (started from an argument vector, never a shell, and reaped). The error says
// why neither could be started. Blocks for as long as the bus takes to answer, which may be for
// ever: the window reveals through FileManagerReveal instead.
Result<void, std::string> reveal_in_file_manager(const std::filesystem::path& path);

// Reveals on a thread of its own, so that a bus that never answers stops no frame. One reveal
// runs at a time; one asked meanwhile waits, a later one replacing it. Failures are dropped.
// Dropping this cancels what still waits and never waits itself: a call stuck in the desktop's
// libraries keeps its thread until the process ends, and that thread holds only its own share.
class FileManagerReveal {
  public:
    FileManagerReveal();
    ~FileManagerReveal();
    FileManagerReveal(const FileManagerReveal&) = delete;
    FileManagerReveal& operator=(const FileManagerReveal&) = delete;

    // Returns at once.
    void reveal(const std::filesystem::path& path);

  private:
    struct Shared;
    static void serve(const std::shared_ptr<Shared>& shared);
    std::shared_ptr<Shared> shared_;
};

}  // namespace moss
