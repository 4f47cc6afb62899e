// A minimal drag source speaking the X drag-and-drop protocol (version 5) to a target window:
// enter with a file list, move, leave, or drop one folder and answer the target's request for
// its URI list.
#pragma once

#include <chrono>
#include <string>

struct _XDisplay;

namespace moss::screen {

class XdndSource {
  public:
    XdndSource();
    ~XdndSource();
    XdndSource(const XdndSource&) = delete;
    XdndSource& operator=(const XdndSource&) = delete;

    bool connected() const { return display_ != nullptr; }

    // XdndEnter offering text/uri-list, then XdndPosition at the root position (x, y).
    void enter(unsigned long target, int x, int y);
    void move(int x, int y);
    void leave();
    // XdndDrop of `folder`, then serves the target until it reports the drop finished; false when
    // that does not happen within the timeout.
    bool drop(const std::string& folder, std::chrono::milliseconds timeout);

  private:
    void send(unsigned long message, long l1, long l2, long l3, long l4);
    void serve_selection(const std::string& uri_list);

    ::_XDisplay* display_ = nullptr;
    unsigned long source_ = 0;
    unsigned long target_ = 0;
};

}  // namespace moss::screen
