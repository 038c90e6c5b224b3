#include "platform/WindowManagerRelease.h"

#include "ui/x11/Xcb.h"

#include <QGuiApplication>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>

// Xlib's header only for the display's name, last: its macros (None, Bool) would rewrite Qt's
// names.
#include <X11/Xlib.h>

namespace qor {

namespace {

// The display that the application's windows live on, as Qt opened it (-display, else DISPLAY);
// null, which xcb reads as DISPLAY, when Qt opened it without Xlib.
const char* applicationDisplayName() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    return display ? DisplayString(display) : nullptr;
}

bool isWmStateChange(const xcb_generic_event_t* event, xcb_atom_t wmState) {
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    return reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == wmState;
}

} // namespace

bool managedByWindowManager(xcb_connection_t* connection, std::uint32_t window,
                            std::uint32_t wmState) {
    const xcb::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, wmState, XCB_ATOM_ANY, 0, 1), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    std::uint32_t state = 0;
    std::memcpy(&state, xcb_get_property_value(reply.get()), sizeof state);
    return state != 0;
}

// The wait has a connection of its own. Qt reads the events of the application's connection on a
// thread of its own and hands them to its event loop: reading them here would take from Qt the
// exposures, input and window manager messages it is owed, and a native event filter sees events
// only while the event loop runs, which the exit keeps away from until it ends. The X server sends
// a PropertyNotify to every client that asked for the window's property changes, so a second
// client gets the WM_STATE change without taking anything from the first.
WindowManagerRelease::WindowManagerRelease(std::uint32_t window) : window(window) {
    connection = xcb_connect(applicationDisplayName(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        connection = nullptr;
        return;
    }
    wmState = xcb::internAtom(connection, "WM_STATE");
    const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &propertyChanges);
    xcb_flush(connection);
}

WindowManagerRelease::~WindowManagerRelease() {
    if (connection)
        xcb_disconnect(connection);
}

bool WindowManagerRelease::wait(QDeadlineTimer deadline) {
    if (!connection)
        return false;
    // The server handles this connection's requests in order: a change made before the request
    // for property changes is in this answer, and one made after it comes as an event.
    if (!managedByWindowManager(connection, window, wmState))
        return true;
    const pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool changed = isWmStateChange(event, wmState);
            std::free(event);
            if (changed && !managedByWindowManager(connection, window, wmState))
                return true;
        }
        if (xcb_connection_has_error(connection) || deadline.hasExpired())
            return false;
        pollfd waitingFor = readable;
        const int result = ::poll(&waitingFor, 1, int(deadline.remainingTime()));
        if (result < 0 && errno != EINTR)
            return false;
    }
}

} // namespace qor
