/*
 * Reports the primary screen's size in twips and its available area, looked up afresh at each
 * call.
 */
#include "platform/QtScreenInfo.h"

#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace qor {

namespace {
QScreen& primary() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        throw Failure("There is no screen");
    return *screen;
}
} // namespace

float QtScreenInfo::width() const {
    return pixelsToTwips(primary().geometry().width());
}
float QtScreenInfo::height() const {
    return pixelsToTwips(primary().geometry().height());
}

std::optional<QRect> QtScreenInfo::availableArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Unlike width and height, which throw Failure without a screen, this gives no area.
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

} // namespace qor
