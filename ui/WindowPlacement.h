#pragma once

#include "ui/WindowDescription.h"

#include <QMargins>
#include <QRect>
#include <memory>
#include <optional>

class QWidget;

namespace qor {

class FrameExtentsRequest;

// Where a window first stands. A centred window's frame is centred in the available area of the
// screen: on X before the window first shows, by the frame the window manager will give it, which
// the window asks for as soon as it is made; elsewhere, and where the window manager tells the
// frame only once it has drawn it, again once the window is framed. Other windows stand where
// the window manager puts them.
class WindowPlacement {
public:
    WindowPlacement(QWidget& window, const WindowDescription& description);
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // Whether the window asks the window manager for its frame before it first shows: a centred
    // window with a frame, on X.
    bool asksForFrame() const;
    // Asks, once the platform window exists, with the flags and size it will show with: asked
    // before the controls are built, the window manager answers while they are.
    void askForFrame();
    // Places a centred window, before it is first shown, where it stays: its frame centred in
    // the given area of the screen, in pixels. On X a window manager that tells the frame only
    // once the window is mapped has it placed as if frameless and centred again once framed.
    // False off X, where the frame is known only once shown: then placeAtStartUpPosition
    // centres it.
    bool placeBeforeShow(const QRect& screenArea);
    // Places the shown window at its start-up position: a centred window's frame is centred in
    // the given area of the screen by the frame known now, and again once the window manager
    // has framed it.
    void placeAtStartUpPosition(const QRect& screenArea);
    // The window has moved, as it does once the window manager has framed it.
    void moved();

private:
    // The frame that the window manager will give the window once shown, when it tells
    // beforehand; none for a borderless window.
    std::optional<QMargins> frameBeforeShow();
    // Centres the frame as the platform knows it now in the start-up area.
    void centreByKnownFrame();
    // Centres the client area in the start-up area as if the frame around it were `frame`.
    void centreBy(const QMargins& frame);

    QWidget& window;
    const StartUpPosition position;
    const BorderStyle border;
    std::unique_ptr<FrameExtentsRequest> frameRequest;
    bool centreOnceFramed = false;
    QRect startUpArea;
};

} // namespace qor
