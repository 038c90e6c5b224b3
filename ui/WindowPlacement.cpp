#include "ui/WindowPlacement.h"

#include "ui/Centring.h"
#include "ui/x11/DisplayServer.h"
#include "ui/x11/X11FrameExtents.h"

#include <QWidget>
#include <QWindow>
#include <chrono>

namespace qor {

namespace {

// How long a centred window waits to hear its frame before it first shows. A window manager that
// offers to tell answers within milliseconds; one that does not answer costs this once per window,
// which then is centred again once it is framed.
constexpr std::chrono::milliseconds frameAnswerWait{200};

} // namespace

WindowPlacement::WindowPlacement(QWidget& window, const WindowDescription& description)
    : window(window), position(description.startUpPosition), border(description.borderStyle) {}

WindowPlacement::~WindowPlacement() = default;

bool WindowPlacement::asksForFrame() const {
    return position == StartUpPosition::CenterScreen && border != BorderStyle::None &&
           x11Connection();
}

void WindowPlacement::askForFrame() {
    if (asksForFrame() && window.windowHandle())
        frameRequest = std::make_unique<FrameExtentsRequest>(*window.windowHandle());
}

bool WindowPlacement::placeBeforeShow(const QRect& screenArea) {
    if (position != StartUpPosition::CenterScreen)
        return true;
    if (!frameRequest && border != BorderStyle::None)
        return false;
    // Without a frame told beforehand the window is mapped centred as if it had none, close to
    // where it stays, and centred again once it is framed.
    const QMargins frame = frameBeforeShow().value_or(QMargins());
    startUpArea = screenArea;
    centreBy(frame);
    return true;
}

void WindowPlacement::centreBy(const QMargins& frame) {
    // The client area is placed so that its frame stands centred; its position is what the
    // platform keeps (Qt asks the window manager to keep the client where it is put).
    QRect client(QPoint(), window.size());
    client.moveTopLeft(centredFramePosition(client.size().grownBy(frame), startUpArea) +
                       QPoint(frame.left(), frame.top()));
    window.setGeometry(client);
}

void WindowPlacement::placeAtStartUpPosition(const QRect& screenArea) {
    if (position != StartUpPosition::CenterScreen)
        return;
    startUpArea = screenArea;
    centreByKnownFrame();
    // A window manager that does not tell the frame beforehand adds it after the window is
    // mapped: the window is centred again once the frame is known.
    centreOnceFramed = window.windowHandle() && window.frameGeometry() == window.geometry() &&
                       border != BorderStyle::None;
}

std::optional<QMargins> WindowPlacement::frameBeforeShow() {
    if (border == BorderStyle::None)
        return QMargins();
    if (!frameRequest)
        return std::nullopt;
    const std::optional<QMargins> frame = frameRequest->answer(frameAnswerWait);
    if (frameRequest->checkedOnceFramed())
        // Centred by the frame as the window manager tells it, which the platform may learn
        // only later. The window is the context: the placement goes with it.
        frameRequest->whenFrameDiffers([this](const QMargins& drawn) {
            QMetaObject::invokeMethod(
                &window, [this, drawn] { centreBy(drawn); }, Qt::QueuedConnection);
        });
    else
        frameRequest.reset();
    return frame;
}

void WindowPlacement::centreByKnownFrame() {
    const QPoint framePosition = centredFramePosition(window.frameGeometry().size(), startUpArea);
    if (QWindow* handle = window.windowHandle())
        handle->setFramePosition(framePosition);
    else
        window.move(framePosition);
}

void WindowPlacement::moved() {
    if (centreOnceFramed && window.frameGeometry() != window.geometry()) {
        centreOnceFramed = false;
        const auto centre = [this] { centreByKnownFrame(); };
        QMetaObject::invokeMethod(&window, centre, Qt::QueuedConnection);
    }
}

} // namespace qor
