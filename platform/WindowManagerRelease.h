#pragma once

#include <QDeadlineTimer>
#include <cstdint>

struct xcb_connection_t;

namespace qor {

// A window manager marks every window it manages with WM_STATE, and removes the mark or sets it
// to Withdrawn once it has let the window go.
bool managedByWindowManager(xcb_connection_t* connection, std::uint32_t window,
                            std::uint32_t wmState);

// Waits for the window manager to let a withdrawn window go, asleep until the window's WM_STATE
// changes. Made before the window is withdrawn, it watches from then on, so that no change can
// come between the withdrawal and the wait.
class WindowManagerRelease {
public:
    explicit WindowManagerRelease(std::uint32_t window);
    ~WindowManagerRelease();
    WindowManagerRelease(const WindowManagerRelease&) = delete;
    WindowManagerRelease& operator=(const WindowManagerRelease&) = delete;

    // True once the window manager has let the window go; false when the deadline passes first,
    // or when the X server cannot be watched at all.
    bool wait(QDeadlineTimer deadline);

private:
    xcb_connection_t* connection = nullptr;
    std::uint32_t window;
    std::uint32_t wmState = 0;
};

} // namespace qor
