/*
 * Acts as the source side of an X drag and drop on its own display connection. The constructor
 * opens the display, creates a hidden window and takes the XdndSelection for it. enter, move and
 * leave send the protocol's client messages to the target, each carrying the source window in its
 * first field so that replies come back to this connection. drop sends XdndDrop, then answers the
 * target's SelectionRequest with the URI list until XdndFinished arrives. enter has to come first,
 * because it sets the target that the other messages go to.
 */
#include "screen/xdnd_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

namespace moss::screen {

namespace {

Atom atom(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

}  // namespace

XdndSource::XdndSource() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        return;
    }
    // An unmapped window is enough to own the selection and receive the target's replies.
    source_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    // Owning XdndSelection is what makes the target's request for the dragged data arrive at
    // source_ as a SelectionRequest event.
    XSetSelectionOwner(display_, atom(display_, "XdndSelection"), source_, CurrentTime);
    XFlush(display_);
}

XdndSource::~XdndSource() {
    // source_ exists only when the display opened, so both are released together under this test.
    if (display_ != nullptr) {
        XDestroyWindow(display_, source_);
        XCloseDisplay(display_);
    }
}

void XdndSource::send(unsigned long message, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target_;
    event.xclient.message_type = message;
    // Format 32 makes data.l five longs; every message built here puts source_ in l[0], and the
    // caller's values fill the other four.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source_);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, target_, False, NoEventMask, &event);
    XFlush(display_);
}

void XdndSource::enter(unsigned long target, int x, int y) {
    target_ = target;
    // 5L << 24 places protocol version 5 in the top byte of the second field; the third field is
    // the first offered type, text/uri-list, and nothing else is offered.
    send(atom(display_, "XdndEnter"), 5L << 24, static_cast<long>(atom(display_, "text/uri-list")),
         0, 0);
    move(x, y);
}

void XdndSource::move(int x, int y) {
    // The position is packed as x in the high 16 bits and y in the low 16 bits; for example (300,
    // 200) becomes 300 × 65536 + 200 = 19661000. The requested action is copy.
    send(atom(display_, "XdndPosition"), 0, (static_cast<long>(x) << 16) | y, CurrentTime,
         static_cast<long>(atom(display_, "XdndActionCopy")));
}

void XdndSource::leave() {
    send(atom(display_, "XdndLeave"), 0, 0, 0, 0);
}

void XdndSource::serve_selection(const std::string& uri_list) {
    XEvent event;
    // Blocks for the next event; drop only calls this after peeking a SelectionRequest, so the
    // wait does not stall there.
    XNextEvent(display_, &event);
    if (event.type != SelectionRequest) {
        return;
    }
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = request.property;
    // The list goes into the requestor's property as 8-bit data of whatever target type was asked
    // for; the SelectionNotify that follows tells the requestor the property is ready.
    XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(uri_list.data()),
                    static_cast<int>(uri_list.size()));
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

bool XdndSource::drop(const std::string& folder, std::chrono::milliseconds timeout) {
    const Atom finished = atom(display_, "XdndFinished");
    send(atom(display_, "XdndDrop"), 0, CurrentTime, 0, 0);
    const std::string uri_list = "file://" + folder + "\r\n";
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        // Drains only events already queued, so it never blocks past the deadline. A peeked
        // SelectionRequest is left in the queue for serve_selection to take; any other event is
        // taken and dropped unless it is XdndFinished.
        while (XPending(display_) > 0) {
            XEvent event;
            XPeekEvent(display_, &event);
            if (event.type == SelectionRequest) {
                serve_selection(uri_list);
                continue;
            }
            XNextEvent(display_, &event);
            if (event.type == ClientMessage && event.xclient.message_type == finished) {
                return true;
            }
        }
        // Polls every 20 ms until the timeout has passed, then reports that no finish arrived.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace moss::screen
