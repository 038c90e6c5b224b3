/*
 * Recording fakes of the program's services and helpers for widget tests: launches and message
 * boxes are kept in lists for the test to inspect, with optional hooks that let a test react at
 * the moment of the call.
 */
#include "support/Fakes.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>

namespace qor::test {

void RecordingLauncher::start(const QString& commandLine, ShowStyle style) {
    // The program is the first word, leading spaces skipped: "  calc.exe /x" gives "calc.exe"; a
    // missing one throws before anything is recorded.
    const QString program = commandLine.section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (missing.contains(program))
        throw LaunchFailure(("File not found: " + program).toStdString());
    launches << Launch{commandLine, style};
    if (onStart)
        onStart();
}

void RecordingMessages::show(const QString& prompt, MessageStyle style, const QString& title) {
    messages << Message{prompt, style, title};
    if (onShow)
        onShow(messages.last());
    // The box is recorded and onShow called even when the program has ended; only after both does
    // the handler stop.
    if (ended && ended())
        throw ProgramEnded{};
}

TestProgram::TestProgram(std::vector<WindowType> types)
    : program(std::move(types), {launcher, messages, keystrokes, screen, driverManager, slideAway},
              [this](int status) { quitStatus = status; }) {
    // The lambda asks the dispatcher at each box, so it sees whether the program has ended at that
    // moment.
    messages.ended = [this] { return registry.dispatcher().ended(); };
}

TestProgram::~TestProgram() {
    closeAll();
}

LiveWindow& TestProgram::window(WindowName name) {
    LiveWindow* live = registry.window(name);
    if (!live)
        qFatal("window not loaded");
    return *live;
}

std::vector<WindowType> withWindow(std::vector<WindowType> types, WindowType replacement) {
    for (WindowType& type : types)
        if (type.name == replacement.name)
            type = replacement;
    return types;
}

void checkNoStrayWindows() {
    // Windows closed with deleteLater are destroyed first, so only windows still alive are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList stray;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            stray << widget->objectName() + " " + widget->windowTitle();
    QVERIFY2(stray.isEmpty(), qPrintable("stray windows: " + stray.join(", ")));
}

int visibleWindowsNamed(const QString& name) {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->isVisible() && widget->objectName() == name;
    return count;
}

bool isCentred(const QWidget& window) {
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Allows one pixel of rounding in total: an offset of (1, 0) passes, (1, 1) does not.
    return (window.frameGeometry().center() - screenCentre).manhattanLength() <= 1;
}

} // namespace qor::test
