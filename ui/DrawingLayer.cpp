#include "ui/DrawingLayer.h"

#include "ui/Twips.h"
#include "ui/x11/ZeroedImage.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Drawings this far outside the client area cannot show, and their pixel positions would not
// fit the integers that painting works in: they are clipped away whole, without a failure.
constexpr float farOutPixels = 1.0e7f;

// How long the controls must stay unchanged before their cover is measured ahead: a stream of
// changes (the pointer trail repaints the controls it crosses, one paint a move) is measured once,
// at its end.
constexpr int settleMs = 100;

// Pending dots kept at most before they are written into the layer: about 1.3 MB of them.
constexpr std::size_t pendingDotLimit = 1u << 16;

} // namespace

DrawingLayer::DrawingLayer(QWidget& surface) : surface(surface) {}

void DrawingLayer::measureCoverWhenSettled() {
    measureAhead = true;
    settled.setSingleShot(true);
    settled.setInterval(settleMs);
    QObject::connect(&settled, &QTimer::timeout, [this] {
        // A window that is not on the screen has no cover to measure; showing it changes its
        // controls again.
        if (!cover.isMeasured() && surface.isVisible())
            cover.measure(covering);
    });
}

QImage& DrawingLayer::pixels() const {
    // Made on the first drawing only: most windows never draw, and the screen saver window's
    // client area would need hundreds of megabytes.
    if (layer.isNull())
        layer = zeroedImage(surface.size().expandedTo(QSize(1, 1)),
                            QImage::Format_ARGB32_Premultiplied);
    writePendingDots();
    return layer;
}

void DrawingLayer::writePendingDots() const {
    if (pending.empty() || layer.isNull())
        return;
    // In the order drawn: where dots overlap, the last one drawn shows.
    for (const PendingDot& dot : pending)
        fillSquare(layer, dot.square, dot.rgb);
    pending.clear();
    pendingOpaque = true;
}

const QImage& DrawingLayer::image() const {
    if (!pending.empty())
        pixels();
    return layer;
}

void DrawingLayer::fillSquare(QImage& image, const QRect& square, QRgb rgb) {
    // One look-up of the pixels for the whole square: each scanLine() would check again whether
    // the image is shared.
    uchar* const bits = image.bits();
    const qsizetype lineBytes = image.bytesPerLine();
    for (int row = square.top(); row <= square.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(bits + lineBytes * row);
        std::fill(line + square.left(), line + square.right() + 1, rgb);
    }
}

void DrawingLayer::circle(float x, float y, float radius, const QColor& colour) {
    // Centre and radius fall on whole pixels, as every length the platform applies does, so the
    // circle is symmetric about the pixel of its centre and successive radii that round alike
    // draw the very same ring, the last one deciding its colour.
    const float centreX = x / twipsPerPixel, centreY = y / twipsPerPixel;
    const float pixelRadius = std::abs(radius / twipsPerPixel);
    if (!(std::abs(centreX) < farOutPixels && std::abs(centreY) < farOutPixels &&
          pixelRadius < farOutPixels))
        return;
    const QPoint centre(int(std::lround(centreX)), int(std::lround(centreY)));
    const int r = int(std::lround(pixelRadius));
    {
        QPainter painter(&pixels());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colour, pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
    }
    const int reach = r + pen + 1;
    repaintClipped(QRectF(centre.x() - reach, centre.y() - reach, 2 * reach + 1, 2 * reach + 1));
}

void DrawingLayer::dot(float x, float y, QRgb rgb) {
    // A square and a colour, without a painter: thousands of dots are drawn in one handler and
    // each must show at once. The layer takes them when it is next read.
    const float leftEdge = std::floor(x / twipsPerPixel - float(pen - 1) / 2);
    const float topEdge = std::floor(y / twipsPerPixel - float(pen - 1) / 2);
    if (!(std::abs(leftEdge) < farOutPixels && std::abs(topEdge) < farOutPixels))
        return;
    // Clipped to the layer in plain integers: this runs for every dot.
    const QSize area = layer.isNull() ? surface.size().expandedTo(QSize(1, 1)) : layer.size();
    const int left = std::max(int(leftEdge), 0), top = std::max(int(topEdge), 0);
    const int right = std::min(int(leftEdge) + pen, area.width()) - 1;
    const int bottom = std::min(int(topEdge) + pen, area.height()) - 1;
    if (left > right || top > bottom)
        return;
    const QRect square(QPoint(left, top), QPoint(right, bottom));
    if (pending.size() == pendingDotLimit)
        pixels();
    pending.push_back({square, rgb});
    pendingOpaque = pendingOpaque && qAlpha(rgb) == 255;
    show(square, rgb);
}

bool DrawingLayer::holdPaint(const QColor& back) {
    return hold.begin(back, *this);
}

void DrawingLayer::prepareWhileWaiting() {
    // The controls keep their places and looks when the window changes size; measuring them
    // takes about as long as a window manager takes to answer.
    if (!cover.isMeasured())
        cover.measure(covering);
}

void DrawingLayer::resumePaint(QSize before, const QRegion& content) {
    if (!hold.isHolding())
        return;
    // Once what differs is put there, the screen is what the window paints at its new size.
    if (!putPainted(hold.end(before, content))) {
        stale = true;
        return;
    }
    if (surface.size() != before)
        stale = false;
}

void DrawingLayer::controlChanged(const QEvent& event) {
    switch (event.type()) {
    case QEvent::Paint:
        // Paints that the cover or a dot cause leave every control looking as it did.
        if (cover.isMeasuring() || quietPaint)
            return;
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        break;
    default:
        return;
    }
    cover.invalidate();
    if (measureAhead)
        settled.start();
}

void DrawingLayer::repaintClipped(const QRectF& area) {
    const QRect dirty = area.toAlignedRect().intersected(surface.rect());
    if (!dirty.isEmpty())
        surface.repaint(dirty);
}

void DrawingLayer::paintOver(QPainter& painter, const QRect& area) const {
    // Opaque dots painted over the layer show as they would from inside it. A paint of a small
    // part (a dot beside a control) thus leaves the layer unwritten; a larger one writes them.
    constexpr qint64 smallArea = 64 * 64;
    if (!pendingOpaque || (!pending.empty() && qint64(area.width()) * area.height() > smallArea))
        pixels();
    if (!layer.isNull())
        painter.drawImage(QPoint(0, 0), layer);
    // Compared in plain integers: a small paint looks at every pending dot.
    const int left = area.left(), right = area.right(), top = area.top(), bottom = area.bottom();
    for (const PendingDot& dot : pending)
        if (dot.square.left() <= right && dot.square.right() >= left &&
            dot.square.top() <= bottom && dot.square.bottom() >= top)
            painter.fillRect(dot.square, QColor::fromRgba(dot.rgb));
}

void DrawingLayer::painting(const QRegion& region) {
    if ((QRegion(surface.rect()) - region).isEmpty())
        stale = false;
}

void DrawingLayer::wipe() {
    stale = true;
    layer = QImage();
    pending.clear();
    pendingOpaque = true;
}

void DrawingLayer::wipe(const QRegion& exposed) {
    hold.exposed(exposed);
    if (!hasDrawings())
        return;
    pixels();
    const QRegion wiped = exposed & layer.rect();
    if (wiped.isEmpty())
        return;
    {
        QPainter painter(&layer);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QRect& part : wiped)
            painter.fillRect(part, Qt::transparent);
    }
    // Marked for painting, so the platform's repaint paints the part afresh instead of putting
    // the old pixels back.
    surface.update(wiped);
}

} // namespace qor
