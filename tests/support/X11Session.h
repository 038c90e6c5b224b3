#pragma once

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

namespace qor::test {

// Runs a command to completion and returns its standard output (trimmed).
QString run(const QString& program, const QStringList& arguments, int timeoutMs = 10000);

// The built qor on the test's X server (DISPLAY set by scripts/with-x.sh), driven by xdotool.
class QorProcess {
public:
    explicit QorProcess(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    // Kills the process if it still runs, and waits until its windows are gone, so that the next
    // test's qor is not taken for this one.
    ~QorProcess();

    bool start(const QStringList& arguments = {});
    // Starts qor and waits for its main window, as most tests begin. Returns the window, or 0
    // and startFailure() says why.
    qulonglong startToMainWindow(const QStringList& arguments = {}, int timeoutMs = 10000);
    // Why startToMainWindow failed, with what qor wrote: a test's failure message.
    QString startFailure() const { return startFailure_; }
    // The X window id of a visible top-level window of this qor whose title is exactly `title`,
    // or 0. (Another qor's window of the same title, one that a test before left going, is not
    // it.)
    qulonglong waitForWindow(const QString& title, int timeoutMs = 10000);
    bool waitForWindowGone(const QString& title, int timeoutMs = 10000);
    // The client area on the screen (absolute position, size), as the X server reports it: the
    // window's size and its origin translated to the root window.
    static QRect clientArea(qulonglong window);
    // Clicks at a point of a window's client area, in pixels.
    static void click(qulonglong window, QPoint point);
    static void key(const QString& keys); // xdotool key names, e.g. "alt+F4", "Return"
    static void type(const QString& text);
    static void activate(qulonglong window);
    // Keys typed before the window manager has given a new window the focus would go elsewhere.
    static bool waitUntilActive(qulonglong window, int timeoutMs = 5000);

    bool waitForExit(int timeoutMs = 10000);
    int exitCode() const { return process.exitCode(); }
    bool exitedNormally() const { return process.exitStatus() == QProcess::NormalExit; }
    bool running() const { return process.state() != QProcess::NotRunning; }
    qint64 pid() const { return process.processId(); }
    void signal(int signalNumber);
    QByteArray output() { return process.readAllStandardError() + process.readAllStandardOutput(); }

private:
    QProcess process;
    // Kept after the process ends, while its windows may still show.
    qint64 startedPid = 0;
    QString startFailure_;
};

} // namespace qor::test
