#include "ui/PaintHold.h"

#include "ui/DrawingLayer.h"
#include "ui/DrawingSurface.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

namespace qor {

bool PaintHold::begin(const QColor& back, const DrawingLayer& layer) {
    QWindow* handle = window.windowHandle();
    if (held || back.alpha() != 255 || !handle || !handle->isExposed() || !flushShowsAtOnce())
        return false;
    DrawingSurface* surface = direct.get();
    if (!surface)
        return false;
    // From here on, the screen holds the window's paint wherever the display does not paint.
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    held = Held{layer.screenStale(), layer.hasDrawings(), {}};
    window.setUpdatesEnabled(false);
    // Qt makes its backing store anew, a shared-memory image of the whole window, as soon as a
    // new size comes in, even with updates off; nothing paints it before the hold ends, and the
    // handler draws on the window's own surface meanwhile. Marked unmapped, the window has its
    // backing store brought to size at its next paint instead. An exposure marks it mapped
    // again, as it would anyway.
    window.setAttribute(Qt::WA_Mapped, false);
    surface->setBackground(back.rgb());
    return true;
}

void PaintHold::exposed(const QRegion& region) {
    if (held)
        held->exposed += region;
}

QRegion PaintHold::end(QSize before, const QRegion& content) {
    if (!held)
        return {};
    const Held was = *held;
    held.reset();
    if (DrawingSurface* surface = direct.get())
        surface->setBackground(std::nullopt);
    const QWindow* handle = window.windowHandle();
    window.setAttribute(Qt::WA_Mapped, handle && handle->isExposed());
    window.setUpdatesEnabled(true);
    QRegion differing = was.exposed & content;
    // A resize wipes the drawings, and the display keeps the former client area as it stood.
    if (window.size() != before && (was.drawings || was.stale))
        differing |= QRect(QPoint(0, 0), before);
    return differing & window.rect();
}

} // namespace qor
