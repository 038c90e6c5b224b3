/*
 * Paints the icon with QPainter on a 128-unit grid, scaled to the size asked for. Five sizes are
 * gathered into one QIcon, which is set on every window from a zero-delay timer, so the painting
 * waits for the event loop's first turn.
 */
#include "program/ApplicationIcon.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

namespace qor {

QImage paintApplicationIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 0.25: the tile, 6 to 122 in units, covers 1.5 to 30.5 pixels.
    painter.scale(size / 128.0, size / 128.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(6, 6, 116, 116), 18, 18);

    // Round caps give the handle rounded ends.
    QPen lens(QColor(0x33, 0xcc, 0xff), 11, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(lens);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(58, 58), 28, 32);
    painter.drawLine(QPointF(70, 80), QPointF(94, 104));

    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(QPointF(100, 30), 9, 9);

    struct Star {
        QRectF box;
        QColor colour;
    };
    const Star stars[] = {
        {{20, 98, 6, 6}, Qt::red},     {{36, 108, 5, 5}, Qt::yellow}, {{104, 58, 6, 6}, Qt::green},
        {{96, 76, 5, 5}, Qt::magenta}, {{22, 18, 5, 5}, Qt::cyan},    {{60, 108, 5, 5}, Qt::blue},
    };
    // The stars are unstroked squares, filled last so they lie over the tile.
    painter.setPen(Qt::NoPen);
    for (const Star& star : stars)
        painter.fillRect(star.box, star.colour);
    return image;
}

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(paintApplicationIcon(size)));
    return icon;
}

void setApplicationIconOnceRunning() {
    // The application object is the timer's context, so it must exist before this call, and the
    // timer is dropped with it.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [] { QApplication::setWindowIcon(applicationIcon()); });
}

} // namespace qor
