/*
 * End-to-end tests that run the built qor binary as a separate process and check what a user sees
 * at startup. The tests cover command-line options and messages on a machine with no display, the
 * message for an X server that cannot be reached, Qt's -display option, the environment handed to
 * programs that qor starts, the fallback to a headless weston compositor, and the icon on each
 * window. runQor runs the binary to its end under a given environment and gathers its exit status
 * and both output streams. withoutDisplay supplies that environment with every display choice
 * removed. Tests that need a live window use QorProcess, which waits for the main window and ends
 * the program with SIGTERM.
 */
#include "support/TestFiles.h"
#include "support/WindowPlaces.h"
#include "support/X11Session.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace qor;
using namespace qor::test;

namespace {

// Click points in main window coordinates, worked out once at static initialisation. The
// environment test expects notePad to start a program named notepad, and the icon test expects
// winPopUp to open a box titled "QOR".
const QPoint notePad = centreOf(WindowName::MainWindow, "Command5");
const QPoint winPopUp = centreOf(WindowName::MainWindow, "Command2");

// The environment of a machine with no display server at all.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three are removed so that neither an X server, a Wayland socket nor a forced Qt platform
    // reaches the program; the "no display" row expects status 1 for this.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    return environment;
}

// What the program printed on standard error, without the Wayland protocol trace of
// WAYLAND_DEBUG (every trace line starts with a bracketed timestamp).
QByteArray withoutProtocolTrace(const QByteArray& err) {
    QByteArray kept;
    // Empty lines are kept, including the one that follows the final '\n'. For example, "[1]
    // x\nqor: failed\n" splits into "[1] x", "qor: failed" and "", and the result is "qor:
    // failed\n\n".
    for (const QByteArray& line : err.split('\n'))
        if (!line.startsWith('['))
            kept += line + '\n';
    return kept;
}

// The default status of -1 stands for a run that timed out or crashed; no data row expects -1.
struct Finished {
    int status = -1;
    QString out;
    QString err;
};

Finished runQor(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QOR_BINARY), arguments);
    // After 15 s the process is killed and reaped, and the default Finished is returned: status -1
    // with both texts empty.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // A crash also gives -1, because the exit code of a CrashExit means nothing.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class StartupEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void commandLineWorksWithoutADisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // Expected texts are substrings of the real output, so "-h" only checks for the option
        // line in the help text. An empty expected text demands empty output.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: qor [options]\n"
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "-h, --help"
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "qor 1.5.0.0\n"
                                   << "";
        QTest::newRow("-v") << QStringList{"-v"} << 0 << "qor 1.5.0.0\n"
                            << "";
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << 2 << ""
            << "qor: Unknown option 'frobnicate'.\nUsage: qor [options]\n";
        QTest::newRow("no display") << QStringList{} << 1 << ""
                                    << "qor: no display.";
    }
    void commandLineWorksWithoutADisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Finished run = runQor(arguments, withoutDisplay());
        QCOMPARE(run.status, status);
        QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.contains(out), qPrintable(run.out));
        QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.contains(err), qPrintable(run.err));
    }

    void unreachableXServerIsNamedInQorsOwnMessage() {
        QProcessEnvironment environment = withoutDisplay();
        // The test expects no server to answer on this display, and the message must name it.
        environment.insert("DISPLAY", ":4242");
        const Finished run = runQor({}, environment);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith("qor: cannot open a window: the X server :4242 cannot be "
                                    "reached, and no Wayland session is set"),
                 qPrintable(run.err));
    }

    // Qt's own -display option chooses the X server when DISPLAY names none.
    void displayOptionReachesQt() {
        // DISPLAY is absent from qor's environment, so the only way to the test's X server is the
        // -display argument, which is read from the test's own DISPLAY.
        QorProcess qor(withoutDisplay());
        QVERIFY2(qor.startToMainWindow({"-display", qEnvironmentVariable("DISPLAY")}),
                 qPrintable("on the -display server: " + qor.startFailure()));
        qor.signal(SIGTERM);
        QVERIFY(qor.waitForExit());
        QCOMPARE(qor.exitCode(), 0);
    }

    // On a Wayland session QOR runs through XWayland, but a program it starts must be free to
    // choose its own backend: it gets the environment QOR was started with.
    void startedProgramsGetTheOriginalEnvironment() {
        QTemporaryDir bin;
        const QString record = bin.filePath("environment");
        // A shell script named notepad, placed first on PATH, dumps its environment into record.
        // The path is quoted for the shell.
        QVERIFY(writeExecutable(bin.filePath("notepad"),
                                QStringLiteral("#!/bin/sh\nenv > '%1'\n").arg(record)));
        QProcessEnvironment environment = withFirstOnPath(bin.path());
        environment.insert("WAYLAND_DISPLAY", "wayland-qor-test");
        QorProcess qor(environment);
        const qulonglong window = qor.startToMainWindow();
        QVERIFY2(window, qPrintable(qor.startFailure()));
        QorProcess::click(window, notePad);
        // The file may exist before env has written to it, so the wait also requires a non-empty
        // size.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record) && QFile(record).size() > 0, 10000);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n');
        QVERIFY(lines.contains("WAYLAND_DISPLAY=wayland-qor-test"));
        QVERIFY(lines.contains("DISPLAY=" + qEnvironmentVariable("DISPLAY")));
        // No line may start with QT_QPA_PLATFORM=. On failure, every line that mentions QT_QPA is
        // printed.
        QVERIFY2(lines.filter(QRegularExpression("^QT_QPA_PLATFORM=")).isEmpty(),
                 qPrintable(lines.filter("QT_QPA").join(", ")));
        qor.signal(SIGTERM);
        QVERIFY(qor.waitForExit());
    }

    // Without an X server QOR runs on a Wayland compositor (a headless weston here), says once
    // that its windows cannot place themselves, and opens its main window there.
    void runsOnWaylandWhenNoXServerAnswers() {
        QVERIFY2(!QStandardPaths::findExecutable("weston").isEmpty(),
                 "weston is not installed: bash scripts/setup.sh test installs it");
        QTemporaryDir runtime;
        // The runtime directory is made owner-only, as Wayland compositors expect of
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        QProcessEnvironment environment = withoutDisplay();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess weston;
        weston.setProcessEnvironment(environment);
        weston.start("weston", {"--backend=headless-backend.so", "--socket=wayland-qor",
                                "--idle-time=0", "--shell=desktop-shell.so"});
        QVERIFY(weston.waitForStarted());
        // The socket file appears once weston accepts clients, so qor is not started before that.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime.filePath("wayland-qor")), 10000);

        environment.insert("WAYLAND_DISPLAY", "wayland-qor");
        // DISPLAY names an X server that does not answer, so qor has to fall back to the Wayland
        // socket.
        environment.insert("DISPLAY", ":4242");
        // The client's side of the protocol goes to standard error, window titles included.
        environment.insert("WAYLAND_DEBUG", "client");
        QProcess qor;
        qor.setProcessEnvironment(environment);
        qor.start(QStringLiteral(QOR_BINARY), {});
        QVERIFY(qor.waitForStarted());
        QByteArray err;
        // readAllStandardError consumes what it returns, so each poll appends to err. The traced
        // set_title with the main window's title shows that the main window opened on Wayland.
        QTRY_VERIFY_WITH_TIMEOUT((err += qor.readAllStandardError())
                                     .contains("set_title(\"" + mainTitle.toUtf8() + "\")"),
                                 15000);
        QCOMPARE(qor.state(), QProcess::Running);
        ::kill(qor.processId(), SIGTERM);
        QVERIFY(qor.waitForFinished(10000));
        err += qor.readAllStandardError();
        QCOMPARE(qor.exitStatus(), QProcess::NormalExit);
        // If the exit code is wrong, the failure message shows standard error without the protocol
        // trace.
        QVERIFY2(qor.exitCode() == 0, withoutProtocolTrace(err).constData());
        // The notice must appear exactly once, however many windows were shown.
        QCOMPARE(err.count("windows cannot place themselves"), 1);
        weston.terminate();
        QVERIFY(weston.waitForFinished(10000));
    }

    void everyWindowShowsTheApplicationIcon() {
        QorProcess qor;
        const qulonglong window = qor.startToMainWindow();
        QVERIFY2(window, qPrintable(qor.startFailure()));
        QorProcess::click(window, winPopUp);
        const qulonglong box = qor.waitForWindow("QOR");
        QVERIFY2(box, "no failure message");
        for (qulonglong id : {window, box}) {
            // Both the main window and the message box must carry all three icon sizes in
            // _NET_WM_ICON.
            const QString icon = run("xprop", {"-id", QString::number(id), "_NET_WM_ICON"});
            for (const char* size : {"Icon (16 x 16)", "Icon (32 x 32)", "Icon (64 x 64)"})
                QVERIFY2(icon.contains(size), qPrintable(icon.left(200)));
        }
        // The box is dismissed and its disappearance awaited before SIGTERM ends the program.
        QorProcess::activate(box);
        QorProcess::key("Return");
        QVERIFY(qor.waitForWindowGone("QOR"));
        qor.signal(SIGTERM);
        QVERIFY(qor.waitForExit());
    }
};

QTEST_GUILESS_MAIN(StartupEndToEnd)
#include "tst_e2e_startup.moc"
