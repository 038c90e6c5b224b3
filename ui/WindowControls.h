#pragma once

#include "ui/LiveShape.h"
#include "ui/WindowDescription.h"

#include <QHash>
#include <QString>
#include <deque>
#include <utility>
#include <vector>

class QPushButton;
class QWidget;

namespace qor {

class LiveWindow;

// The controls of a live window, built from its description: each widget with its font, colours,
// place in tab order and the name that assistive technology reads, and the shapes, which the
// window paints itself. Controls are found by name, an array member by name and index
// (controlKey).
class WindowControls {
public:
    explicit WindowControls(LiveWindow& window) : window(window) {}
    WindowControls(const WindowControls&) = delete;
    WindowControls& operator=(const WindowControls&) = delete;

    // Builds the controls of the window's description, once.
    void build();
    // Gives the controls the colours of their description, resolved in the window's palette:
    // once built, and again whenever the colour scheme changes.
    void applyColours();
    // The first focus goes to the focusable control with the lowest tab index.
    void focusFirst();

    // The control under this key; null when there is none.
    QWidget* find(const QString& key) const { return widgets.value(key); }
    bool contains(const QString& key) const { return widgets.contains(key); }
    std::deque<LiveShape>& shapes() { return shapeList; }
    const std::deque<LiveShape>& shapes() const { return shapeList; }
    // The controls placed right on the client area, which cover the window's own painting.
    const std::vector<QWidget*>& onClientArea() const { return topLevel; }
    // The buttons that Enter and Esc press.
    QPushButton* defaultButton() const { return enterButton; }
    QPushButton* cancelButton() const { return escapeButton; }

private:
    void buildAll(const std::vector<ControlDescription>& list, QWidget* parent);
    QWidget* buildOne(const ControlDescription& control, QWidget* parent);
    void connectTabOrderAndBuddies();

    LiveWindow& window;
    QHash<QString, QWidget*> widgets;
    std::vector<QWidget*> topLevel;
    std::vector<std::pair<const ControlDescription*, QWidget*>> tabOrder;
    std::deque<LiveShape> shapeList;
    QPushButton* enterButton = nullptr;
    QPushButton* escapeButton = nullptr;
};

} // namespace qor
