#include "app/Services.h"
#include "platform/LogOffSignals.h"
#include "platform/launcher/DesktopProgramLauncher.h"
#include "support/FixtureDesktop.h"
#include "support/PipeWait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace qor;
using namespace qor::test;

namespace {

// A widget that counts its paint events.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// An application folder that does not answer: one of its entries is a named pipe, whose opening
// waits, as a read from a network mount that stopped answering does, until someone opens the
// other end. GIO then finds that it is no regular file, leaves it out and goes on.
class StalledFolder {
public:
    explicit StalledFolder(const QString& pipe) : pipe_(pipe.toLocal8Bit()) {
        made_ = ::mkfifo(pipe_.constData(), 0600) == 0;
    }
    ~StalledFolder() {
        if (writer_ >= 0)
            ::close(writer_);
    }

    bool made() const { return made_; }

    // Lets the waiting open end, and every later one at once, by holding the other end open.
    // Returns whether a reader was waiting.
    bool release() {
        writer_ = ::open(pipe_.constData(), O_WRONLY | O_NONBLOCK);
        return writer_ >= 0;
    }

private:
    QByteArray pipe_;
    bool made_ = false;
    int writer_ = -1;
};

} // namespace

// A click never waits on the file system in the UI thread: a desktop folder that stops answering
// costs the click a bounded wait, during which the windows paint and a log-off ends the wait.
class SlowDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        desktop.entry("calc.desktop", "Utility;Calculator;");
        QVERIFY2(desktop.failures().isEmpty(), qPrintable(desktop.failures()));
        useInThisProcess(desktop.environment("XFCE"));
    }

    // One stall serves the whole story, as GIO reads each folder once per process.
    void stalledFolderCostsABoundedWaitAndThenServes() {
        StalledFolder stalled(desktop.at("data/applications/stalled.desktop"));
        QVERIFY(stalled.made());

        // A log-off that arrives while GIO is stuck ends the wait at once, with no message, and
        // reaches the program from the event loop.
        bool loggedOff = false;
        LogOffSignals logOff([&] { loggedOff = true; });
        std::thread logOffDuringTheLookUp([] {
            const QDeadlineTimer deadline(30000);
            while (!aThreadWaitsOnAPipe(QCoreApplication::applicationPid()) &&
                   !deadline.hasExpired())
                std::this_thread::yield();
            ::kill(::getpid(), SIGTERM);
        });
        DesktopProgramLauncher patient(std::chrono::hours(1));
        bool abandoned = false;
        try {
            patient.start("C:\\WINDOWS\\CALC.EXE", ShowStyle::Normal);
        } catch (const LaunchAbandoned&) {
            abandoned = true;
        }
        logOffDuringTheLookUp.join();
        QVERIFY(abandoned);
        QTRY_VERIFY(loggedOff);

        // The next click waits behind the stuck look-up for its bound, and the window paints
        // meanwhile.
        PaintCounter window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int paintsBefore = window.paints;
        window.update();
        DesktopProgramLauncher launcher(std::chrono::milliseconds(300));
        QString failure;
        try {
            launcher.start("C:\\WINDOWS\\CALC.EXE", ShowStyle::Normal);
        } catch (const LaunchFailure& caught) {
            failure = caught.text();
        }
        QCOMPARE(failure.section(u'\n', 0, 0), "Cannot start: C:\\WINDOWS\\CALC.EXE");
        QVERIFY2(failure.contains("The desktop's applications could not be read in time"),
                 qPrintable(failure));
        QVERIFY(window.paints > paintsBefore);
        QVERIFY(desktop.record("calc").isEmpty());

        // Once the folder answers, the look-up that went on alone has filled GIO's cache, and
        // the next click starts the calculator.
        QVERIFY(stalled.release());
        launcher.start("C:\\WINDOWS\\CALC.EXE", ShowStyle::Normal);
        QTRY_VERIFY(QFile::exists(desktop.recordFile("calc")));
    }

private:
    QTemporaryDir folder;
    FixtureDesktop desktop{folder.path()};
};

// QtTest's crash handler would take the log-off signal for a crash.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<char*> arguments(argv, argv + argc);
    char noCrashHandler[] = "-nocrashhandler";
    arguments.push_back(noCrashHandler);
    SlowDesktopTest test;
    return QTest::qExec(&test, int(arguments.size()), arguments.data());
}
#include "tst_slowdesktop.moc"
