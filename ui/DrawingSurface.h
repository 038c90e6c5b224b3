#pragma once

#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

class QImage;

namespace qor {

// A window's native surface, drawn on straight past Qt's backing store, with what is drawn sent
// to the display at once: the cheapest way to put a dot on the screen the moment it is drawn.
// The backing store does not hold what it draws; the window's own paint, which draws the drawing
// layer, puts the same pixels there whenever that part is painted again. On X it is the window's
// X11 surface (ui/x11/X11WindowSurface.h); other platforms offer none.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Fills the rectangles, in the window's pixels, with an opaque colour and flushes them.
    virtual void fill(QRgb colour, const QRect* rectangles, int count) = 0;
    // Puts the parts of an opaque image that lie in the region (in the window's pixels, the
    // image's top left at `origin`) and flushes them; false, putting nothing, where the window's
    // pixels are not laid out as a 32-bit RGB image's.
    virtual bool put(const QImage& image, QPoint origin, const QRegion& region) = 0;
    // The colour that the display paints wherever the window is exposed (a part uncovered, the
    // window enlarged), before any paint of the window's own; none keeps what was on the screen.
    virtual void setBackground(std::optional<QRgb> colour) = 0;
};

// The drawing surface of a native window; nothing where the platform offers none or the window
// is scaled (its device pixels are not its logical ones). Made by the platform's surface.
std::unique_ptr<DrawingSurface> openDrawingSurface(QWindow& window);

// Whether a flush puts what was drawn on the screen at once. A Wayland compositor takes at most
// one frame per screen refresh, and each flush waits until it releases the last buffer: there,
// drawings are gathered and shown with the next frame instead.
bool flushShowsAtOnce();

// The drawing surface of a widget's present native window: opened when first asked for, and
// again once the widget has a new native window. Once open, asking for it again costs a
// comparison.
class DirectSurface {
public:
    explicit DirectSurface(QWidget& widget) : widget(widget) {}

    // Null where the platform offers no surface, or before the widget has a native window.
    DrawingSurface* get() {
        QWindow* handle = widget.windowHandle();
        if (!handle)
            return nullptr;
        if (!surface || openedFor != handle->winId()) {
            surface = openDrawingSurface(*handle);
            openedFor = handle->winId();
        }
        return surface.get();
    }

private:
    QWidget& widget;
    std::unique_ptr<DrawingSurface> surface;
    WId openedFor = 0;
};

} // namespace qor
