#include "ui/LiveWindow.h"

#include "base/Failure.h"
#include "ui/EventHold.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace qor {

namespace {

// How long a window waits for the platform to apply a new window state. A window manager answers
// within milliseconds; without one, or when it refuses, the handler goes on after this.
constexpr int newSizeWaitMs = 1000;
// How long a window with a new size waits for the display's exposures of the area it gained. A
// window manager often resizes the window and then its frame, and the part that the frame still
// clipped is exposed only then, within a few milliseconds; part of the area may also stay covered
// by another window and never be exposed.
constexpr int gainedExposureWaitMs = 50;

} // namespace

void LiveWindow::moveEvent(QMoveEvent* event) {
    if (size() != modelClient && nativeSizeFor(modelClient) != size())
        resize(nativeSizeFor(modelClient));
    place.moved();
    QWidget::moveEvent(event);
}

float LiveWindow::LeftTwips() const {
    return pixelsToTwips(frameGeometry().x());
}
float LiveWindow::TopTwips() const {
    return pixelsToTwips(frameGeometry().y());
}
float LiveWindow::HeightTwips() const {
    return pixelsToTwips(frameGeometry().height() - height() + modelClient.height());
}

void LiveWindow::setLeftTwips(float twips) {
    move(twipsToPixels(twips), frameGeometry().y());
}
void LiveWindow::setTopTwips(float twips) {
    move(frameGeometry().x(), twipsToPixels(twips));
}

void LiveWindow::setHeightTwips(float twips) {
    const int frameExtra = frameGeometry().height() - height();
    modelClient.setHeight(std::max(0, twipsToPixels(twips) - frameExtra));
    const int client = nativeSizeFor(modelClient).height();
    if (describedAs.borderStyle == BorderStyle::FixedDialog)
        setFixedHeight(client);
    else
        resize(width(), client);
}

QSize LiveWindow::nativeSizeFor(QSize client) const {
    // A centred window stands where its whole size puts it, so it keeps that size natively; only
    // a window that the window manager places is cut to what can show from where it stands.
    const QScreen* on = screen();
    if (!on || describedAs.startUpPosition == StartUpPosition::CenterScreen)
        return client;
    // From where the window stands, only what lies up to the far edges of the desktop can show;
    // at the desktop's origin that is the desktop's size.
    const QRect desktop = on->virtualGeometry();
    const QPoint at = geometry().topLeft();
    const QSize reach(std::max(desktop.width(), desktop.right() + 1 - at.x()),
                      std::max(desktop.height(), desktop.bottom() + 1 - at.y()));
    return client.boundedTo(reach);
}

void LiveWindow::noteNewSize() {
    // A size the platform chose (a maximize, the user's resize) is the window's size from then
    // on; the size kept apart from the native one is only ever the program's own.
    if (size() != nativeSizeFor(modelClient))
        modelClient = size();
}

void LiveWindow::setWindowStateValue(int state) {
    Qt::WindowStates wanted = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    switch (state) {
    case 0:
        break;
    case 1:
        wanted |= Qt::WindowMinimized;
        break;
    case 2:
        wanted |= Qt::WindowMaximized;
        break;
    default:
        throw Failure("Invalid window state " + std::to_string(state));
    }
    if (wanted == windowState())
        return;
    // A hidden window keeps its new state for when it is shown again, and stays hidden.
    if (!isVisible()) {
        QWidget::setWindowState(wanted);
        return;
    }
    const QSize before = size();
    if (state == 1 || minimumSize() == maximumSize()) {
        QWidget::setWindowState(wanted);
        return;
    }
    const bool held = drawing.holdPaint(describedAs.backColor.resolve(palette()));
    const auto resume = qScopeGuard([&] {
        if (held)
            drawing.resumePaint(before, paintedOverBackground());
    });
    QWidget::setWindowState(wanted);
    if (held)
        drawing.prepareWhileWaiting();
    awaitNewSize(before);
}

void LiveWindow::awaitNewSize(QSize before) {
    // The platform grants a new window state later, when the window manager has acted on it,
    // and what the handler draws next must land on the new client area. Until the size
    // arrives only the platform's own traffic is let through: no handler of the program may
    // start in between, so input and close requests are held back and delivered afterwards,
    // and timers and socket notifications wait for their next turn.
    EventHold hold;
    exposedMeanwhile.emplace();
    const auto gathered = qScopeGuard([&] { exposedMeanwhile.reset(); });
    awaitPlatform([&] { return size() != before; }, QDeadlineTimer(newSizeWaitMs));
    if (size() == before)
        return;
    // The display paints the area the window gained, and says so, with the new size or soon
    // after. Those exposures must be taken in now, while there is nothing to wipe; afterwards
    // they would wipe what the handler draws next as if the platform had repainted over it. They
    // are awaited as they come, which is sooner than a round trip to a display that the window
    // manager keeps busy; when part of the gain is not exposed by then, one round trip takes in
    // whatever the display has sent.
    const QRegion gained = QRegion(rect()) - QRect(QPoint(0, 0), before);
    const auto gainedExposed = [&] { return (gained - *exposedMeanwhile).isEmpty(); };
    if (!awaitPlatform(gainedExposed, QDeadlineTimer(gainedExposureWaitMs)))
        QGuiApplication::sync();
}

} // namespace qor
