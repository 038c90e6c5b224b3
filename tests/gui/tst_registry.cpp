/*
 * Tests the window registry's lifecycle through stub windows that log their load, click and unload
 * handlers. A first show builds a window and runs its load before it becomes visible, while later
 * shows reuse it. A hidden window stays loaded with its place and text; an unloaded one is
 * destroyed and rebuilt from scratch. The program ends when the last loaded window unloads, when
 * End is called, or when a failure has been reported. Window actions run inside program.event, and
 * the tests check the order of handlers in the log and the resulting quit status.
 */
#include "support/Fakes.h"
#include "support/StubWindow.h"

#include <QApplication>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

std::vector<WindowType> probeTypes() {
    // The tip window is the one under test, and the closing notice serves as a second window that
    // can keep the program alive.
    return withStubs(allWindowTypes(), {WindowName::TipWindow, WindowName::ClosingNotice});
}

} // namespace

class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    // The stub log and click handler are static, so a handler left by one test would otherwise
    // fire in the next.
    void init() { StubWindow::reset(); }
    void cleanup() { checkNoStrayWindows(); }

    void firstShowBuildsRunsLoadBeforeShowingAndCentres() {
        TestProgram program(probeTypes());
        program.show(WindowName::TipWindow);
        QCOMPARE(program.registry.state(WindowName::TipWindow), WindowRegistry::State::Shown);
        QCOMPARE(StubWindow::log, QStringList{"load visible=0"});
        LiveWindow& window = program.window(WindowName::TipWindow);
        QVERIFY(window.isVisible());
        // Retried, because the centring may arrive only after the window is shown.
        QTRY_VERIFY(isCentred(window));
    }

    void showTwiceGivesOneWindow() {
        TestProgram program(probeTypes());
        program.show(WindowName::TipWindow);
        LiveWindow* first = &program.window(WindowName::TipWindow);
        program.show(WindowName::TipWindow);
        QCOMPARE(&program.window(WindowName::TipWindow), first);
        // The second show neither rebuilds the window nor runs its load again.
        QCOMPARE(StubWindow::log.count("load visible=0"), 1);
        QCOMPARE(visibleWindowsNamed("Stub"), 1);
    }

    void hiddenWindowComesBackWhereItStoodWithItsText() {
        TestProgram program(probeTypes());
        program.show(WindowName::TipWindow);
        LiveWindow* window = &program.window(WindowName::TipWindow);
        window->textBox("Text1").setText("typed by the user");
        window->move(40, 50);
        const QPoint place = window->pos();
        // Registry calls run inside program.event, the way a handler would make them.
        program.event([&] { program.registry.Hide(WindowName::TipWindow); });
        QVERIFY(!window->isVisible());
        QCOMPARE(program.registry.state(WindowName::TipWindow), WindowRegistry::State::Hidden);
        program.show(WindowName::TipWindow);
        QCOMPARE(&program.window(WindowName::TipWindow), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), place);
        QCOMPARE(window->textBox("Text1").text(), "typed by the user");
        QCOMPARE(StubWindow::log.count("load visible=0"), 1);
        QVERIFY(!program.ended());
        program.event([&] { program.registry.Unload(WindowName::TipWindow); });
    }

    void showAfterUnloadBuildsAfresh() {
        TestProgram program(probeTypes());
        // While this stays loaded, unloading the tip window does not end the program.
        program.show(WindowName::ClosingNotice); // keeps the program running
        program.show(WindowName::TipWindow);
        LiveWindow& first = program.window(WindowName::TipWindow);
        first.textBox("Text1").setText("typed");
        first.move(10, 10);
        program.event([&] { program.registry.Unload(WindowName::TipWindow); });
        QCOMPARE(program.registry.state(WindowName::TipWindow), WindowRegistry::State::NotLoaded);
        QVERIFY(!program.ended());
        program.show(WindowName::TipWindow);
        LiveWindow& second = program.window(WindowName::TipWindow);
        // The text typed into the first instance is gone; the new one starts with the stub's own
        // text.
        QCOMPARE(second.textBox("Text1").text(), "described");
        QTRY_VERIFY(isCentred(second));
        // Three loads: the closing notice, the first tip window, and the rebuilt one.
        QCOMPARE(StubWindow::log.count("load visible=0"), 3);
        QCOMPARE(StubWindow::log.count("unload 0"), 1);
    }

    // A hidden window still counts as loaded and keeps the program running; only the third row
    // unloads the closing notice, leaving the tip window as the last one.
    void programEndsWithTheLastLoadedWindow_data() {
        QTest::addColumn<bool>("hideOther");
        QTest::addColumn<bool>("unloadOther");
        QTest::addColumn<bool>("ends");
        QTest::newRow("another window shown") << false << false << false;
        QTest::newRow("another window hidden") << true << false << false;
        QTest::newRow("no other window") << false << true << true;
    }
    void programEndsWithTheLastLoadedWindow() {
        QFETCH(bool, hideOther);
        QFETCH(bool, unloadOther);
        QFETCH(bool, ends);
        TestProgram program(probeTypes());
        program.show(WindowName::ClosingNotice);
        program.show(WindowName::TipWindow);
        if (hideOther)
            program.event([&] { program.registry.Hide(WindowName::ClosingNotice); });
        if (unloadOther)
            program.event([&] { program.registry.Unload(WindowName::ClosingNotice); });
        program.window(WindowName::TipWindow).close(); // the close command
        QCOMPARE(program.registry.state(WindowName::TipWindow), WindowRegistry::State::NotLoaded);
        QCOMPARE(program.ended(), ends);
        // quitStatus is dereferenced only when the program is expected to have ended and therefore
        // set it.
        if (ends)
            QCOMPARE(*program.quitStatus, 0);
    }

    void hidingEveryWindowKeepsTheProgramRunning() {
        TestProgram program(probeTypes());
        program.show(WindowName::TipWindow);
        program.event([&] { program.registry.Hide(WindowName::TipWindow); });
        QVERIFY(!program.ended());
        // Log-off closes hidden windows too, each with its unload handler.
        program.closeAll();
        QCOMPARE(StubWindow::log.count("unload 0"), 1);
        QVERIFY(program.ended());
    }

    void logOffUnderAnOpenMessageBoxEndsTheProgramAtOnce() {
        TestProgram program(probeTypes());
        program.show(WindowName::TipWindow);
        // The log-off arrives while the click handler waits inside the message box.
        program.messages.onShow = [&](const Message&) { program.registry.closeAll(); };
        StubWindow::onClick = [](StubWindow& p) {
            p.programServices().messages.show("waiting", MessageStyle::Ok);
        };
        program.window(WindowName::TipWindow).button("Command1").click();
        QCOMPARE(StubWindow::log.count("unload 0"), 1);
        // The click handler never resumes after the box returns, so the log holds no "click done".
        QVERIFY(!StubWindow::log.contains("click done"));
        QCOMPARE(program.quitStatus, std::optional<int>(0));
    }

    void unloadInsideAHandlerRunsTheUnloadHandlerThenGoesOn() {
        TestProgram program(probeTypes());
        program.show(WindowName::TipWindow);
        StubWindow::onClick = [](StubWindow& p) {
            p.programRegistry().Unload(WindowName::TipWindow);
        };
        program.window(WindowName::TipWindow).button("Command1").click();
        // mid(1) skips the load line: the unload handler runs inside the click handler, which then
        // finishes, and since the tip window was the only one, the program ends.
        QCOMPARE(StubWindow::log.mid(1), (QStringList{"click", "unload 0", "click done"}));
        QVERIFY(program.ended());
    }

    void endOperationRunsNoOtherHandler() {
        TestProgram program(probeTypes());
        program.show(WindowName::ClosingNotice);
        program.event([&] { program.registry.Hide(WindowName::ClosingNotice); });
        program.show(WindowName::TipWindow);
        // End unloads everything without running any unload handler, including the hidden closing
        // notice, and the click handler does not resume.
        StubWindow::onClick = [](StubWindow& p) { p.programRegistry().End(); };
        program.window(WindowName::TipWindow).button("Command1").click();
        QCOMPARE(StubWindow::log.count("unload 0"), 0);
        QVERIFY(!StubWindow::log.contains("click done"));
        QCOMPARE(program.quitStatus, std::optional<int>(0));
        QCOMPARE(program.registry.window(WindowName::TipWindow), nullptr);
        QCOMPARE(program.registry.window(WindowName::ClosingNotice), nullptr);
        // Nothing runs once the program has ended.
        program.show(WindowName::TipWindow);
        QCOMPARE(program.registry.window(WindowName::TipWindow), nullptr);
    }

    void failureIsShownThenEndsTheProgramWithoutUnloadHandlers() {
        TestProgram program(probeTypes());
        program.show(WindowName::TipWindow);
        // A Failure escaping a handler is shown in a Stop box, then the program ends with status 1
        // and no unload handler runs.
        StubWindow::onClick = [](StubWindow&) { throw Failure("Overflow"); };
        program.window(WindowName::TipWindow).button("Command1").click();
        QCOMPARE(program.messages.messages,
                 QList<Message>{(Message{"Overflow", MessageStyle::Stop, QString()})});
        QVERIFY(!StubWindow::log.contains("click done"));
        QCOMPARE(StubWindow::log.count("unload 0"), 0);
        QCOMPARE(program.quitStatus, std::optional<int>(1));
        QCOMPARE(program.registry.window(WindowName::TipWindow), nullptr);
    }

    void launchFailureIsShownAndTheProgramGoesOn() {
        TestProgram program(probeTypes());
        program.show(WindowName::TipWindow);
        // Launching a command whose program is listed as missing throws a launch failure.
        program.launcher.missing << "nothing.exe";
        StubWindow::onClick = [](StubWindow& p) {
            p.programServices().launcher.start("nothing.exe /x", ShowStyle::Normal);
        };
        program.window(WindowName::TipWindow).button("Command1").click();
        QCOMPARE(program.messages.messages,
                 QList<Message>{
                     (Message{"File not found: nothing.exe", MessageStyle::Stop, QString()})});
        // The handler stops at the failing step; the program keeps running.
        QVERIFY(!StubWindow::log.contains("click done"));
        // Unlike other failures, a launch failure is reported but does not end the program.
        QVERIFY(!program.ended());
        QCOMPARE(program.registry.state(WindowName::TipWindow), WindowRegistry::State::Shown);
    }

    // The box that reports a failure cannot be shown either, so something escapes the dispatcher:
    // the window the handler unloaded is still released, and the program still ends with its last
    // window.
    void whatEscapesTheFailurePathLeavesTheDispatcherSettled_data() {
        QTest::addColumn<bool>("launchFailure");
        QTest::newRow("launch failure") << true;
        QTest::newRow("other failure") << false;
    }
    void whatEscapesTheFailurePathLeavesTheDispatcherSettled() {
        QFETCH(bool, launchFailure);
        TestProgram program(probeTypes());
        program.show(WindowName::ClosingNotice);
        program.show(WindowName::TipWindow);
        const QPointer<LiveWindow> unloaded = &program.window(WindowName::TipWindow);
        // Reporting the failure itself throws, so the exception leaves program.event, as the next
        // line expects.
        program.messages.onShow = [](const Message&) {
            throw std::runtime_error("the box cannot be shown");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, program.event([&] {
            program.registry.Unload(WindowName::TipWindow);
            if (launchFailure)
                throw LaunchFailure("File not found: nothing.exe");
            throw Failure("Overflow");
        }));
        // The tip window, unloaded just before the throw, is still deleted later by the event
        // loop.
        QTRY_VERIFY(unloaded.isNull());
        program.messages.onShow = nullptr;
        // With the hook removed, unloading the last window still ends the program, so the
        // registry's record of loaded windows stayed correct.
        program.event([&] { program.registry.Unload(WindowName::ClosingNotice); });
        QVERIFY(program.ended());
    }
};

QTEST_MAIN(RegistryTest)
#include "tst_registry.moc"
