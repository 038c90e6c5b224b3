#pragma once

#include "ui/Controls.h"
#include "ui/DrawingLayer.h"
#include "ui/Events.h"
#include "ui/LiveShape.h"
#include "ui/WindowControls.h"
#include "ui/WindowDescription.h"
#include "ui/WindowPlacement.h"

#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QExposeEvent;

namespace qor {

// A top-level window built from its description. Its client area is this widget; the platform's
// frame, if any, lies outside it.
//
// The window is the widget, and it routes its events to the handlers connected to them. Its
// controls are built by WindowControls (WindowControls.h), it first stands where WindowPlacement
// puts it (WindowPlacement.h), and what its handlers draw is kept by the drawing layer
// (DrawingLayer.h). Each job of the window itself has its own file: LiveWindow.cpp makes the
// window and looks up its controls, LiveWindowState.cpp keeps position, height and window state,
// LiveWindowDrawing.cpp paints the surface and hands Circle and PSet to the drawing layer, and
// LiveWindowInput.cpp turns pointer, keys and close requests into events and connects the
// handlers to them.
class LiveWindow : public QWidget {
    Q_OBJECT
public:
    // `closeRequested` runs on the platform's close command (close box, window menu, Alt+F4),
    // which closes nothing by itself: whoever owns the window decides.
    LiveWindow(const WindowDescription& description, std::function<void()> closeRequested);
    ~LiveWindow() override;

    const WindowDescription& description() const { return describedAs; }
    const QString& name() const { return describedAs.name; }

    // Connects a handler to an event of the window itself (formSource) or of one of its controls,
    // once, when the window loads: the event then reaches it without a look-up. The window
    // raises its pointer and key events; a button or a list raises Click, a text box Change.
    // Another event, or a control that does not exist, is a Failure.
    void connectEvent(const QString& source, Event event, EventHandler handler);
    // Stops all events from reaching the program, before the window is destroyed.
    void detach();

    // Where the window first stands (WindowPlacement.h).
    WindowPlacement& placement() { return place; }
    // The first focus goes to the focusable control with the lowest tab index.
    void focusFirstControl() { controls.focusFirst(); }

    // Members that handlers use. Lengths are single-precision twips, named apart from QWidget's
    // pixel members; the window's position and height are those of its outer frame.
    float LeftTwips() const;
    float TopTwips() const;
    float HeightTwips() const;
    void setLeftTwips(float twips);
    void setTopTwips(float twips);
    void setHeightTwips(float twips);
    // 0 normal, 1 minimized, 2 maximized. A visible window returns once the platform has given
    // it its new size, so that drawing lands on the new client area; a resize wipes the drawings.
    void setWindowStateValue(int state);
    void setDrawWidth(int pixels);
    void Circle(float x, float y, float radius, std::optional<OleColor> colour = std::nullopt);
    void PSet(float x, float y, OleColor colour);

    // Controls by name; an array member by name and index. A missing control is a Failure.
    QWidget& control(const QString& name, std::optional<std::int16_t> index = std::nullopt) const;
    TextBox& textBox(const QString& name) const;
    ComboBox& comboBox(const QString& name) const;
    QPushButton& button(const QString& name) const;
    LiveShape& shape(const QString& name);
    bool hasControl(const QString& key) const { return controls.contains(key); }

    // The client area's size as the program sees it, in pixels. A window described far larger
    // than any screen keeps that size here and in HeightTwips(), while its native window and
    // backing store are no larger than the part that can show.
    QSize clientSize() const { return modelClient; }

    // The drawing layer, in client pixels: what Circle and PSet have drawn since the last resize.
    const QImage& drawingLayer() const { return drawing.image(); }
    // What the controls cover of the drawing layer is measured, ready for a dot.
    bool coverMeasured() const { return drawing.coverMeasured(); }

    // Repaints the part of the client area that a shape covers now or covered before.
    void shapeMoved(const QRectF& before, const QRectF& after);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The concerns of the event filter, one handler each.
    void platformExposed(const QExposeEvent& event);
    void platformWindowMade();
    static bool isCloseKey(const QKeyEvent& key);
    bool closeKeyPressed();
    bool keyPreviewed(QObject* watched, const QKeyEvent& key);
    // Runs the handler connected to an event of the window itself, if any.
    void raiseEvent(Event event, EventArgs& args);
    // Waits, within bounds, until the platform has given the window a size other than `before`.
    void awaitNewSize(QSize before);
    // What the platform has exposed of the client area while a wait for a new size runs.
    std::optional<QRegion> exposedMeanwhile;
    // The native size for a client area of `client` pixels at the window's position.
    QSize nativeSizeFor(QSize client) const;
    // Takes a size that the platform gave the window as the client size.
    void noteNewSize();
    // Where the window's paint puts anything but its back colour: controls, shapes and lines.
    QRegion paintedOverBackground() const;

    WindowDescription describedAs;
    QSize modelClient;
    std::function<void()> closeRequested;
    // The handlers of the window's own events, by event.
    std::array<EventHandler, eventCount> windowHandlers;
    // Whether events still reach the program: until detach.
    bool attached = true;
    WindowControls controls{*this};
    WindowPlacement place{*this, describedAs};
    DrawingLayer drawing{*this};
};

} // namespace qor
