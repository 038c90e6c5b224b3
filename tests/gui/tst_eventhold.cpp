#include "ui/EventHold.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <optional>
#include <thread>

using namespace qor;

namespace {

// Two text boxes and a label, the first box focused. Input goes to the window as the platform
// delivers it, so that it reaches the hold where the window system's input does.
struct Form {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QLabel* label = new QLabel("Label", &window);

    Form() {
        first->setObjectName("first");
        second->setObjectName("second");
        label->setObjectName("label");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(label);
        window.show();
        window.activateWindow();
        first->setFocus();
    }

    QWidget* named(const QString& name) { return window.findChild<QWidget*>(name); }

    // "click NAME" clicks the middle of a widget, "key C" types a character.
    void perform(const QString& step) {
        const QString what = step.section(' ', 1);
        if (step.startsWith("click ")) {
            QWidget* target = named(what);
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              target->mapTo(&window, target->rect().center()));
        } else {
            QTest::keyClick(window.windowHandle(), what.at(0).toLatin1());
        }
    }
};

} // namespace

class EventHoldTest : public QObject {
    Q_OBJECT

private slots:
    // Input held during a wait arrives afterwards as if it had come then: a click gives the focus
    // that it gives at any other time, in its place among the keys around it.
    void heldInputActsInItsOrder_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("secondText");
        QTest::newRow("click on a text box") << QStringList{"click second"} << "second"
                                             << ""
                                             << "";
        QTest::newRow("click, then type") << QStringList{"click second", "key x"} << "second"
                                          << ""
                                          << "x";
        QTest::newRow("type, then click") << QStringList{"key x", "click second"} << "second"
                                          << "x"
                                          << "";
        QTest::newRow("click away and back")
            << QStringList{"click second", "key a", "click first", "key b"} << "first"
            << "b"
            << "a";
        QTest::newRow("click on a label keeps the focus")
            << QStringList{"click label", "key x"} << "first"
            << "x"
            << "";
    }

    void heldInputActsInItsOrder() {
        QFETCH(QStringList, steps);
        QFETCH(QString, focused);
        QFETCH(QString, firstText);
        QFETCH(QString, secondText);
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QCOMPARE(QApplication::focusWidget(), form.first);

        std::optional<EventHold> hold(std::in_place);
        for (const QString& step : steps)
            form.perform(step);
        QCoreApplication::processEvents();
        // Nothing reached the boxes while the hold lasted.
        QCOMPARE(QApplication::focusWidget(), form.first);
        QCOMPARE(form.first->text(), "");
        QCOMPARE(form.second->text(), "");
        hold.reset();
        // What the hold lets go is posted: one pass delivers all of it.
        QCoreApplication::processEvents();

        QCOMPARE(QApplication::focusWidget(), form.named(focused));
        QCOMPARE(form.first->text(), firstText);
        QCOMPARE(form.second->text(), secondText);
    }

    // A wait under a hold sleeps until something comes: a call posted from another thread ends
    // it at once, and with nothing coming it ends at its deadline, though the hold drops the
    // timer events that wake it.
    void awaitEndsWhenItsConditionHoldsOrAtItsDeadline_data() {
        QTest::addColumn<bool>("answered");
        QTest::newRow("answer posted meanwhile") << true;
        QTest::newRow("no answer") << false;
    }
    void awaitEndsWhenItsConditionHoldsOrAtItsDeadline() {
        QFETCH(bool, answered);
        QObject receiver;
        bool done = false;
        std::thread answer;
        if (answered)
            answer = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const auto finish = [&] { done = true; };
                QMetaObject::invokeMethod(&receiver, finish, Qt::QueuedConnection);
            });
        EventHold hold;
        QElapsedTimer waited;
        waited.start();
        const int deadlineMs = answered ? 20000 : 200;
        const bool held = awaitPlatform([&] { return done; }, QDeadlineTimer(deadlineMs));
        const qint64 elapsed = waited.elapsed();
        if (answer.joinable())
            answer.join();
        QCOMPARE(held, answered);
        if (answered)
            QVERIFY2(elapsed < deadlineMs, qPrintable(QString::number(elapsed)));
        else
            QVERIFY2(elapsed >= deadlineMs, qPrintable(QString::number(elapsed)));
    }
};

QTEST_MAIN(EventHoldTest)
#include "tst_eventhold.moc"
