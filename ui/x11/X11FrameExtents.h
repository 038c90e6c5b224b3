#pragma once

#include "ui/x11/X11FrameMemory.h"

#include <QMargins>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace qor {

// The frame that the window manager will put around a window that is not mapped yet, in the
// window's device-independent pixels, so that the window can be placed where it will stay before
// it first shows. On X the frame of a kind of window is taken from what the running window manager
// gave the last window of that kind (X11FrameMemory.h) and checked once the window is framed;
// otherwise the window manager is asked with _NET_REQUEST_FRAME_EXTENTS when this is made, and
// works out its answer (_NET_FRAME_EXTENTS) while the program goes on building the window. A
// window manager that does not offer the request (kwin_x11) tells the frame only once the window
// is mapped: the frame it then draws is remembered for the next window of the kind, and this one
// is mended as with a frame wrongly remembered.
class FrameExtentsRequest {
public:
    // For the window, which must have its platform window and the flags it will show with.
    // Asks nothing on other platforms.
    explicit FrameExtentsRequest(QWindow& window);
    ~FrameExtentsRequest();
    FrameExtentsRequest(const FrameExtentsRequest&) = delete;
    FrameExtentsRequest& operator=(const FrameExtentsRequest&) = delete;

    // The frame remembered, or the answer awaited for at most `bound`, during which no handler of
    // the program runs. Empty when there is neither or no answer came in time.
    std::optional<QMargins> answer(std::chrono::milliseconds bound);
    // Whether the window is still to be checked once framed: its frame came from memory, or the
    // window manager tells it only then.
    bool checkedOnceFramed() const { return watch && !asked; }
    // Runs `mend` (from the event queue's handling of the window manager's frame) with the frame
    // that the window got, in the window's pixels, when it differs from the one it was placed by.
    void whenFrameDiffers(std::function<void(const QMargins&)> mend);

private:
    struct Watch;
    void checkFramed();

    QWindow& window;
    unsigned root = 0;
    unsigned extents = 0;
    FrameKind kind;
    std::optional<QMargins> remembered; // in the X server's pixels
    bool asked = false;
    bool answered = false;
    bool framedChecked = false;
    std::function<void(const QMargins&)> mendWrongFrame;
    std::unique_ptr<Watch> watch;
};

} // namespace qor
