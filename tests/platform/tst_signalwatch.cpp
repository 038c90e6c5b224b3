#include "platform/SignalWatch.h"

#include <QCoreApplication>
#include <QTest>
#include <csignal>

using namespace qor;

class SignalWatchTest : public QObject {
    Q_OBJECT
private slots:
    // A watch that begins while a signal waits to be delivered leaves it to the watches that were
    // there before it, and is not given it itself.
    void aNewWatchLeavesTheOthersTheirSignal() {
        int earlierGiven = 0;
        int laterGiven = 0;
        SignalWatch earlier({SIGUSR1}, [&](int) { ++earlierGiven; });
        std::raise(SIGUSR1);
        QVERIFY(SignalWatch::pending(SIGUSR1));

        SignalWatch later({SIGUSR1}, [&](int) { ++laterGiven; });
        QVERIFY(SignalWatch::pending(SIGUSR1));
        QTRY_COMPARE(earlierGiven, 1);
        QVERIFY(!SignalWatch::pending(SIGUSR1));
        QCOMPARE(laterGiven, 0);

        // From then on, each watch is given every arrival once.
        std::raise(SIGUSR1);
        QTRY_COMPARE(laterGiven, 1);
        QTRY_COMPARE(earlierGiven, 2);
        QVERIFY(!SignalWatch::pending(SIGUSR1));
    }

    // A signal that nobody watches any more is not pending.
    void aSignalWithoutWatchesIsNotPending() {
        {
            SignalWatch gone({SIGUSR2}, [](int) {});
        }
        std::raise(SIGUSR2);
        QVERIFY(!SignalWatch::pending(SIGUSR2));
    }
};

QTEST_GUILESS_MAIN(SignalWatchTest)
#include "tst_signalwatch.moc"
