#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QVarLengthArray>
#include <vector>

#include "ui/DrawingSurface.h"
#include "ui/PaintHold.h"
#include "ui/SurfaceCover.h"

class QPainter;
class QWidget;

namespace qor {

// What a window's handlers draw with Circle and PSet: a layer of client pixels over the window's
// own painting and below its controls, wiped where the platform repaints the window (an exposure
// wipes its part, a resize all of it). Positions come in twips; the pen width is in pixels. Each
// drawing shows at once: a circle repaints the part of the window it touched, and a dot takes the
// cheapest of the ways listed in DotPath (DrawingLayerPaths.cpp).
class DrawingLayer {
public:
    explicit DrawingLayer(QWidget& surface);

    void setPenWidth(int pixels) { pen = pixels; }

    // The outline of a circle, centre and radius in twips.
    void circle(float x, float y, float radius, const QColor& colour);
    // A dot as many pixels across as the pen is wide, centred on the point.
    void dot(float x, float y, QRgb colour);

    // The layer in client pixels: what has been drawn since the last resize. Null until the first
    // drawing after it.
    const QImage& image() const;
    bool hasDrawings() const { return !layer.isNull() || !pending.empty(); }
    // Draws the layer over what the window has painted beneath it, in the area being painted.
    void paintOver(QPainter& painter, const QRect& area) const;

    // Controls placed right on the client area, which cover the layer where they stand.
    void addCoveringControl(QWidget* control) { covering.push_back(control); }
    // Dots will be drawn: what the controls cover is measured whenever they have settled, rather
    // than at the first dot.
    void measureCoverWhenSettled();
    // What the controls cover is measured and still holds.
    bool coverMeasured() const { return cover.isMeasured(); }
    // Part of the client area awaits painting, so the screen is not what the window would paint.
    void markStale() { stale = true; }
    bool screenStale() const { return stale; }
    // The window is painting this region of its client area.
    void painting(const QRegion& region);
    // The client area has a new size, which wipes every drawing.
    void wipe();
    // The platform repaints this region: the drawings there are wiped and it is painted afresh.
    void wipe(const QRegion& exposed);
    // An event of a control: one that paints, appears, goes or moves may cover the layer anew.
    void controlChanged(const QEvent& event);

    // The window is about to wait for a new size: its paint is held where it can be
    // (PaintHold.h). False when it cannot be so.
    bool holdPaint(const QColor& back);
    // The window waits for the platform: what the first dot after the wait needs, and the wait
    // does not change, is made meanwhile.
    void prepareWhileWaiting();
    // The wait is over. What differs on the screen from the window's paint is put there; the whole
    // window is painted again at the next turn of the event loop.
    void resumePaint(QSize before, const QRegion& content);

private:
    // The ways a dot reaches the screen. routeFor chooses one from the window's state, the
    // dot's colour and the controls over it; each has one method in DrawingLayerPaths.cpp. A path
    // that finds it cannot serve after all paints the window where the dot is instead.
    enum class DotPath {
        // Not now: the window is not on the screen, or controls hide the dot. The window's paint
        // shows it when that part is painted.
        None,
        // Gathered and shown with the next frame, where the display takes at most one frame per
        // refresh.
        NextFrame,
        // Once after a resize: the whole window, whose layer holds the dot, is painted.
        WholeWindow,
        // The window is painted where the dot is: its colour blends with what lies beneath.
        PaintedDot,
        // The window is rendered where the dot is and put on its drawing surface: a control
        // blends with the dot.
        RenderedOnSurface,
        // The dot's pixels are filled straight on the window's drawing surface: no control
        // paints over them, and what lies beneath is on the screen as painted. The star field's
        // path.
        FilledOnSurface,
        // The same pixels are written into the backing store and flushed, where there is no
        // drawing surface.
        ThroughBackingStore,
    };
    struct DotRoute {
        DotPath path = DotPath::None;
        // For FilledOnSurface and ThroughBackingStore, the parts of the dot that show.
        QVarLengthArray<QRect, 4> open;
        // For FilledOnSurface.
        DrawingSurface* surface = nullptr;
    };

    // The layer, made on the first drawing, with every dot drawn so far in it.
    QImage& pixels() const;
    // Puts the dots drawn since the layer was last read into it.
    void writePendingDots() const;
    // Puts a dot of the layer on the screen by the path that routeFor chooses.
    void show(const QRect& dot, QRgb rgb);
    DotRoute routeFor(const QRect& dot, QRgb rgb);
    void showWithNextFrame(const QRect& dot);
    void paintWholeWindow();
    void paintDot(const QRect& dot);
    void putRendered(const QRect& dot);
    void fillOnSurface(const DotRoute& route, QRgb rgb);
    void writeToBackingStore(const QRect& dot, const QVarLengthArray<QRect, 4>& parts, QRgb rgb);

    static void fillSquare(QImage& image, const QRect& square, QRgb rgb);
    // Renders the window in the region and puts it on its drawing surface; false when it cannot.
    bool putPainted(const QRegion& region);
    void repaintClipped(const QRectF& area);

    // A dot square and its colour, on the screen but not yet in the layer.
    struct PendingDot {
        QRect square;
        QRgb rgb;
    };

    QWidget& surface;
    // Both brought up to date when the layer is read (a paint, a look at the image), which a
    // const reader may do.
    mutable QImage layer;
    // Dots go into the layer only when it is next read or drawn on: writing each at once touched
    // pages all over a window-sized image, which cost the star field more than its fills (a
    // window that goes right after its dots, as the main window does, never writes them).
    mutable std::vector<PendingDot> pending;
    // Every pending dot is opaque, so that painting it over the layer gives the layer's pixels.
    mutable bool pendingOpaque = true;
    std::vector<QWidget*> covering;
    SurfaceCover cover;
    // Runs once the controls have not changed for a while, when the cover is measured ahead.
    QTimer settled;
    bool measureAhead = false;
    DirectSurface direct{surface};
    PaintHold hold{surface, direct};
    // A paint that leaves every control looking as it did.
    bool quietPaint = false;
    bool stale = true;
    int pen = 1;
};

} // namespace qor
