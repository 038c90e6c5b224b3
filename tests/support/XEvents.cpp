/*
 * Follows the X server from a private xcb connection, so that tests wait on its reports instead of
 * sleeping. take drains the connection's events and, from the create, configure, reparent, map and
 * unmap notices of the root's children, keeps each child's latest place in rootChildren, the
 * children now mapped in mappedNow, and an ordered log of places in mapped. waitFor and watchFor
 * call take until a condition holds or the time runs out. The queries read the window tree and
 * properties directly, and eachViewable selects notices on each window it passes, so a later wait
 * wakes when those windows change.
 */
#include "support/XEvents.h"

#include "ui/x11/Xcb.h"

#include <QDeadlineTimer>
#include <cstdlib>
#include <poll.h>

namespace qor::test {

using xcb::internAtom;
using xcb::Reply;

// A null display name makes xcb follow DISPLAY; on failure the members keep their zero values and
// connected() is false.
XEvents::XEvents() : connection(xcb_connect(nullptr, nullptr)) {
    if (!connected())
        return;
    // The root of the first screen the server lists.
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    extentsAtom = internAtom(connection, "_NET_FRAME_EXTENTS");
    pidAtom = internAtom(connection, "_NET_WM_PID");
    activeAtom = internAtom(connection, "_NET_ACTIVE_WINDOW");
    nameAtom = internAtom(connection, "_NET_WM_NAME");
    utf8Atom = internAtom(connection, "UTF8_STRING");
    // The root's property notices report the active window and the window manager's client list.
    select(root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
    // A round trip: the server reports to this watch before the test goes on.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

XEvents::~XEvents() {
    xcb_disconnect(connection);
}

bool XEvents::connected() const {
    return connection && !xcb_connection_has_error(connection);
}

void XEvents::select(unsigned window, std::uint32_t mask) {
    // The server keeps one event mask per client and window, and setting it replaces the previous
    // one, so the bits already asked for are kept here and OR-ed in; a request goes out only when
    // new bits appear.
    std::uint32_t& now = selected[window];
    if ((now | mask) == now)
        return;
    now |= mask;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &now);
}

void XEvents::watch(qulonglong window) {
    select(unsigned(window), XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
                                 XCB_EVENT_MASK_EXPOSURE);
    // The same round trip as in the constructor: once the reply comes, the server has applied the
    // new mask, so no notice of this window is lost to the caller's next wait.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool XEvents::take(int timeoutMs) {
    // Queued requests, such as new event masks, must reach the server before waiting for what they
    // cause.
    xcb_flush(connection);
    bool came = false;
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            // Returns once the queue is drained after at least one event, or at once when asked
            // not to wait or when the connection has failed.
            if (came || timeoutMs <= 0 || !connected())
                return came;
            pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
            // Nothing came within the time, or poll failed.
            if (::poll(&fd, 1, timeoutMs) <= 0)
                return false;
            // After one wait the loop only drains, so a call waits at most once; data that holds
            // no event leaves it returning false.
            timeoutMs = 0;
            continue;
        }
        came = true;
        // The high bit marks events sent by another client; masking it treats them like the
        // server's own.
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
            // Override-redirect windows, such as menus and tooltips, bypass the window manager and
            // are not tracked.
            if (create->parent == root && !create->override_redirect)
                rootChildren[create->window] =
                    QRect(create->x, create->y, create->width, create->height);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (configure->event == root && rootChildren.contains(configure->window)) {
                rootChildren[configure->window] =
                    QRect(configure->x, configure->y, configure->width, configure->height);
                // A move or resize of a mapped child is logged again as a new place, so a child
                // first mapped at another size can still match later in waitForFirstShown.
                if (mappedNow.contains(configure->window))
                    mapped << std::pair(configure->window, rootChildren[configure->window]);
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            // A child taken under another parent stops being a root child; from then on its
            // notices are not tracked.
            if (reparent->event == root && reparent->parent != root) {
                rootChildren.remove(reparent->window);
                mappedNow.remove(reparent->window);
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            // Once unmapped, a child's later moves are no longer logged.
            if (unmap->event == root)
                mappedNow.remove(unmap->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Only children whose creation this connection saw are logged, so windows shown before
            // the watch began never appear in mapped.
            if (map->event == root && rootChildren.contains(map->window)) {
                mapped << std::pair(map->window, rootChildren[map->window]);
                mappedNow.insert(map->window);
            }
            break;
        }
        default:
            break;
        }
        // The extra handler sees every event, tracked or not, and must not keep the pointer, which
        // is freed next.
        if (alsoHandle_)
            alsoHandle_(event);
        // Events from xcb_poll_for_event are allocated for the caller, who frees them.
        std::free(event);
    }
}

bool XEvents::waitFor(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Drains what is already queued without waiting, so done is first checked against the freshest
    // state.
    take(0);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Each pass waits at most the remaining time; an early wake just checks done again.
        take(int(deadline.remainingTime()));
    }
    return true;
}

void XEvents::watchFor(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Events are processed, but no condition ends the wait early.
    while (!deadline.hasExpired())
        take(int(deadline.remainingTime()));
}

// A depth-first search: the window itself is checked first, then each child's subtree in the order
// the tree query lists them, so a frame without the process's _NET_WM_PID yields the client inside
// it.
unsigned XEvents::windowOf(qint64 pid, unsigned window) {
    if (pidOf(window) == pid)
        return window;
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    // A window destroyed meanwhile gives no tree and counts as not found.
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (const unsigned found = windowOf(pid, children[i]))
            return found;
    return 0;
}

std::optional<XEvents::FirstShown> XEvents::waitForFirstShown(qint64 pid, QSize client,
                                                              int timeoutMs) {
    std::optional<FirstShown> found;
    // Kept across calls of the predicate, so each logged place is examined once although waitFor
    // calls it after every batch of events.
    qsizetype looked = 0;
    waitFor(
        [&] {
            for (; looked < mapped.size(); ++looked) {
                const auto& [outer, place] = mapped[looked];
                const unsigned window = windowOf(pid, outer);
                if (!window)
                    continue;
                // The frame lies around the client area by the extents the window manager sets.
                const QMargins frame = window == outer ? QMargins() : frameExtents(window);
                // For a frame logged at (100, 50) sized 644x512 with extents left 2, top 30, right
                // 2, bottom 2, the client area is (102, 80) sized 640x480.
                const QRect area = place.marginsRemoved(frame);
                if (area.size() == client) {
                    found = FirstShown{window, area, frame};
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QString XEvents::titleOf(unsigned window) {
    // Reads up to 4096 32-bit units; a reply of another type, as when the property is missing or
    // set with a different type, gives nothing.
    const auto text = [&](xcb_atom_t property, xcb_atom_t type) -> std::optional<QString> {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr));
        if (!reply || reply->type != type)
            return std::nullopt;
        const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const int length = xcb_get_property_value_length(reply.get());
        return type == utf8Atom ? QString::fromUtf8(bytes, length)
                                : QString::fromLatin1(bytes, length);
    };
    // _NET_WM_NAME as UTF-8 comes first; only without it is WM_NAME read as Latin-1, and with
    // neither the title is empty.
    if (std::optional<QString> name = text(nameAtom, utf8Atom))
        return *name;
    return text(XCB_ATOM_WM_NAME, XCB_ATOM_STRING).value_or(QString());
}

bool XEvents::eachViewable(unsigned window, const std::function<bool(unsigned)>& found) {
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    // A window destroyed since its parent was listed yields no tree, and its subtree is skipped.
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Asked for all at once: one round trip per level of the tree, not per window.
    QList<xcb_get_window_attributes_cookie_t> cookies;
    for (int i = 0; i < count; ++i)
        cookies << xcb_get_window_attributes(connection, children[i]);
    QList<bool> viewable;
    for (const auto& cookie : cookies) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, cookie, nullptr));
        // A failed reply, for a child destroyed since the tree query, counts as not viewable.
        viewable << (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE);
    }
    for (int i = 0; i < count; ++i) {
        // Skipping an unviewable child also skips its subtree, since X shows nothing below an
        // unmapped window.
        if (!viewable[i])
            continue;
        // Whatever newly shows, goes, or is renamed below a viewable window is told to this
        // connection, so a wait wakes for it; asked before the window is looked at, so nothing
        // slips between the look and the wait.
        select(children[i], XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
        // The child is offered before its descendants, and a true result anywhere ends every level
        // of the walk.
        if (found(children[i]) || eachViewable(children[i], found))
            return true;
    }
    return false;
}

qulonglong XEvents::visibleWindow(const QString& title, qint64 pid) {
    unsigned match = 0;
    eachViewable(root, [&](unsigned window) {
        // A pid of 0 accepts any process; drawn frames are passed over because they carry their
        // client's title.
        if (titleOf(window) != title || isDrawnFrame(window) || (pid && pidOf(window) != pid))
            return false;
        match = window;
        return true;
    });
    return match;
}

bool XEvents::isDrawnFrame(unsigned window) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
        nullptr));
    if (!reply)
        return false;
    const QByteArray instance(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              xcb_get_property_value_length(reply.get()));
    // WM_CLASS holds the instance and class names, each ended by a NUL, read up to 64 units;
    // matching with the NUL included requires the instance to be exactly that name, not merely
    // begin with it.
    return instance.startsWith(QByteArrayLiteral("mutter-x11-frames\0"));
}

QList<qulonglong> XEvents::visibleWindowsOf(qint64 pid) {
    QList<qulonglong> windows;
    eachViewable(root, [&](unsigned window) {
        if (pidOf(window) == pid)
            windows << window;
        // Never stops the walk, so every viewable window is visited.
        return false;
    });
    return windows;
}

QList<std::uint32_t> XEvents::numbers(unsigned window, unsigned property, unsigned type,
                                      int count) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr));
    // The request counts 32-bit units while the value length counts bytes: four values must give
    // 16 bytes; fewer values or another format count as not set.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * count)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QList<std::uint32_t>(values, values + count);
}

qulonglong XEvents::activeWindow() {
    const QList<std::uint32_t> active = numbers(root, activeAtom, XCB_ATOM_WINDOW, 1);
    // 0 when the window manager has not set the property.
    return active.isEmpty() ? 0 : active.first();
}

QRect XEvents::clientArea(qulonglong window) {
    const auto id = xcb_window_t(window);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    const Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr));
    if (!geometry || !at)
        return {};
    // The geometry gives the size, while translating the window's own origin to the root gives its
    // absolute position; if either reply fails the result is an empty rectangle.
    return {at->dst_x, at->dst_y, geometry->width, geometry->height};
}

std::optional<QMargins> XEvents::reportedFrame(qulonglong window) {
    // Left, right, top, bottom.
    const QList<std::uint32_t> v = numbers(unsigned(window), extentsAtom, XCB_ATOM_CARDINAL, 4);
    if (v.isEmpty())
        return std::nullopt;
    // QMargins takes left, top, right, bottom, so the values are reordered: extents 2, 2, 30, 4
    // become QMargins(2, 30, 2, 4).
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

qint64 XEvents::pidOf(qulonglong window) {
    const QList<std::uint32_t> pid = numbers(unsigned(window), pidAtom, XCB_ATOM_CARDINAL, 1);
    // 0 when the window carries no _NET_WM_PID of the expected form.
    return pid.isEmpty() ? 0 : pid.first();
}

} // namespace qor::test
