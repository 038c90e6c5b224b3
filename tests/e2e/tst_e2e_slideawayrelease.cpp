#include "platform/QtScreenInfo.h"
#include "platform/X11SlideAwaySurface.h"
#include "ui/x11/Xcb.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <optional>
#include <sys/resource.h>
#include <thread>

using namespace qor;

namespace {

// A window manager that takes its time to let a window go. It marks the window as managed
// (WM_STATE Normal) at once and removes the mark after `delay`, or never, from a thread and an X
// connection of its own, as a window manager busy with other clients would. The window is never
// mapped, so the window manager of the test's X server leaves it alone.
class SlowWindowManager {
public:
    SlowWindowManager(xcb_window_t window, std::optional<std::chrono::milliseconds> delay)
        : connection(xcb_connect(nullptr, nullptr)), window(window) {
        wmState = xcb::internAtom(connection, "WM_STATE");
        const std::uint32_t normal[] = {1, XCB_WINDOW_NONE};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2,
                            normal);
        xcb::internAtom(connection, "WM_STATE"); // a round trip: the mark is set
        if (delay)
            releaser = std::thread([this, delay] {
                std::this_thread::sleep_for(*delay);
                released = true;
                xcb_delete_property(connection, this->window, wmState);
                xcb_flush(connection);
            });
    }
    ~SlowWindowManager() {
        if (releaser.joinable())
            releaser.join();
        xcb_disconnect(connection);
    }

    std::atomic<bool> released{false};

private:
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_atom_t wmState = XCB_ATOM_NONE;
    std::thread releaser;
};

// How often the calling thread has gone to sleep of its own accord: each pause and each wait for
// an answer of the X server counts once.
long voluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

} // namespace

class SlideAwayReleaseTest : public QObject {
    Q_OBJECT
private slots:
    // The exit waits for the window manager to let the window go, at most 2 s, asleep until the
    // window manager changes the window's WM_STATE: it neither asks the server over and over nor
    // wakes up on a timer meanwhile.
    void waitsForTheReleaseAsleep_data() {
        QTest::addColumn<int>("releaseAfterMs");
        QTest::addColumn<bool>("released");
        QTest::newRow("released after 400 ms") << 400 << true;
        QTest::newRow("never released: the wait ends at its bound") << -1 << false;
    }
    void waitsForTheReleaseAsleep() {
        QFETCH(int, releaseAfterMs);
        QFETCH(bool, released);
        QWidget widget;
        widget.resize(200, 100);
        const auto window = xcb_window_t(widget.winId());
        QtScreenInfo screen;
        SlowWindowManager windowManager(
            window, releaseAfterMs < 0 ? std::nullopt
                                       : std::optional(std::chrono::milliseconds(releaseAfterMs)));

        QElapsedTimer elapsed;
        elapsed.start();
        const long switchesBefore = voluntarySwitches();
        const auto surface = X11SlideAwaySurface::take(widget, screen);
        const long switches = voluntarySwitches() - switchesBefore;
        const qint64 waitedMs = elapsed.elapsed();

        QVERIFY(surface);
        QCOMPARE(windowManager.released.load(), released);
        if (released)
            QVERIFY2(waitedMs < 1500, qPrintable(QStringLiteral("the wait ended at its bound, "
                                                                "after %1 ms, not on the release")
                                                     .arg(waitedMs)));
        else
            QVERIFY2(waitedMs >= 1900,
                     qPrintable(QStringLiteral("the wait ended after %1 ms").arg(waitedMs)));
        // The take itself makes about a dozen round trips to the server.
        QVERIFY2(switches < 100,
                 qPrintable(QStringLiteral("the exit's thread woke %1 times").arg(switches)));
    }
};

QTEST_MAIN(SlideAwayReleaseTest)
#include "tst_e2e_slideawayrelease.moc"
