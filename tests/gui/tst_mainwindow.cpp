/*
 * Tests MainWindow's own behaviour, with every window it can open replaced by a stub so that only
 * the main window's code runs. Each test builds its own TestProgram, shows the main window and
 * presses its buttons or closes it. Checks cover its size, centring, first focus and tab order,
 * and which button shows which window. They also cover whether the main window hides itself and
 * the order of the close sequence, seen through the fake launcher and message service. This
 * includes a launch that fails and closing by the close box or Alt+F4.
 */
#include "support/Fakes.h"
#include "support/StubWindow.h"
#include "windows/main/MainWindow.h"

#include <QLabel>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// The main window with every window it shows replaced by a stub, so that these tests see only
// what the main window does.
std::vector<WindowType> mainWithStubs() {
    return withStubs(allWindowTypes(),
                     {WindowName::ToolsWindow, WindowName::AboutWindow, WindowName::SplashWindow,
                      WindowName::TipWindow, WindowName::ClosingNotice, WindowName::ScreenSaver});
}

// Looks up a button of the main window by name, so the main window must already be shown.
QPushButton& buttonOf(TestProgram& program, const char* name) {
    return program.window(WindowName::MainWindow).button(name);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { checkNoStrayWindows(); }

    void windowIsCentredWithItsCaptionAndFocusOnCalculator() {
        TestProgram program(mainWithStubs());
        program.show(WindowName::MainWindow);
        LiveWindow& window = program.window(WindowName::MainWindow);
        QCOMPARE(window.windowTitle(), "Vorpex & Dalmor's QOR");
        // The size is in pixels, checked before activation.
        QCOMPARE(window.size(), QSize(490, 308));
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Retried until it holds or times out, since the position is checked after the window
        // becomes active.
        QTRY_VERIFY(isCentred(window));
        QCOMPARE(window.focusWidget(), &window.control("Command1"));
        // The picture box shows the top-left corner of the logo: the black panel.
        const QImage shown = window.control("Picture1").grab().toImage();
        // Pixel (5, 5) of the picture box must be black.
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::black));
    }

    void tabGoesFromNotePadToThePictureToSplashScreen() {
        TestProgram program(mainWithStubs());
        program.show(WindowName::MainWindow);
        LiveWindow& window = program.window(WindowName::MainWindow);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.control("Command5").setFocus();
        // Tab from Command5 goes to Picture1 and then on to Command6.
        QTest::keyClick(&window.control("Command5"), Qt::Key_Tab);
        QCOMPARE(window.focusWidget(), &window.control("Picture1"));
        QTest::keyClick(&window.control("Picture1"), Qt::Key_Tab);
        QCOMPARE(window.focusWidget(), &window.control("Command6"));
    }

    void windowButtonsShowTheirWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("hidesMain");
        // Only NEXT PAGE hides the main window; the other buttons leave it shown.
        QTest::newRow("NEXT PAGE") << "Command3" << int(WindowName::ToolsWindow) << true;
        QTest::newRow("About") << "Command4" << int(WindowName::AboutWindow) << false;
        QTest::newRow("SPLASH SCREEN") << "Command6" << int(WindowName::SplashWindow) << false;
        QTest::newRow("Tips") << "Command7" << int(WindowName::TipWindow) << false;
        QTest::newRow("Freaky") << "Command9" << int(WindowName::ScreenSaver) << false;
    }
    void windowButtonsShowTheirWindow() {
        QFETCH(QString, button);
        QFETCH(int, window);
        QFETCH(bool, hidesMain);
        TestProgram program(mainWithStubs());
        program.show(WindowName::MainWindow);
        buttonOf(program, qPrintable(button)).click();
        LiveWindow* shown = program.registry.window(WindowName(window));
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(program.registry.state(WindowName::MainWindow),
                 hidesMain ? WindowRegistry::State::Hidden : WindowRegistry::State::Shown);
        // Showing a window never launches an external program.
        QVERIFY(program.launcher.launches.isEmpty());
    }

    void closeSequenceShowsTheNoticeLaunchesThenUnloads() {
        TestProgram program(mainWithStubs());
        program.show(WindowName::MainWindow);
        QStringList order;
        // Runs at the moment of the launch and records both registry states as ints.
        program.launcher.onStart = [&] {
            order << QStringLiteral("launch with notice %1, main %2")
                         .arg(int(program.registry.state(WindowName::ClosingNotice)))
                         .arg(int(program.registry.state(WindowName::MainWindow)));
        };
        buttonOf(program, "Command8").click();
        QCOMPARE(order, QStringList{"launch with notice 1, main 1"}); // both shown
        QCOMPARE(program.launcher.launches,
                 QList<Launch>{(Launch{"Rundll32.exe user,exitwindows", ShowStyle::Minimized})});
        // After the launch the main window is unloaded and the notice stays shown; the program
        // ends only when closeAll removes the notice.
        QCOMPARE(program.registry.state(WindowName::MainWindow), WindowRegistry::State::NotLoaded);
        QCOMPARE(program.registry.state(WindowName::ClosingNotice), WindowRegistry::State::Shown);
        QVERIFY(!program.ended());
        program.closeAll();
        QVERIFY(program.ended());
    }

    void failedLaunchInTheCloseSequenceKeepsNoticeAndMainWindow() {
        TestProgram program(mainWithStubs());
        // The fake launcher fails any launch of a program listed here.
        program.launcher.missing << "Rundll32.exe";
        program.show(WindowName::MainWindow);
        buttonOf(program, "Command8").click();
        // The failure shows a Stop box with an empty title, and both the notice and the main
        // window stay shown.
        QCOMPARE(program.messages.messages,
                 QList<Message>{(Message{"File not found: Rundll32.exe", MessageStyle::Stop, {}})});
        QCOMPARE(program.registry.state(WindowName::ClosingNotice), WindowRegistry::State::Shown);
        QCOMPARE(program.registry.state(WindowName::MainWindow), WindowRegistry::State::Shown);
        QVERIFY(!program.ended());
        // Once the program is there, the same button runs the whole sequence.
        program.launcher.missing.clear();
        buttonOf(program, "Command8").click();
        QCOMPARE(program.launcher.launches,
                 QList<Launch>{(Launch{"Rundll32.exe user,exitwindows", ShowStyle::Minimized})});
        QCOMPARE(program.registry.state(WindowName::MainWindow), WindowRegistry::State::NotLoaded);
        // The second, successful round adds no box, so the count stays at 1.
        QCOMPARE(program.messages.messages.size(), 1);
    }

    void closeCommandUnloadsWithoutNoticeOrLaunchAndEndsTheProgram_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("close box") << false;
        // Alt+F4 is sent to a control as an ordinary key event, covering the case where the window
        // itself must handle the close.
        QTest::newRow("Alt+F4 that no window manager took") << true;
    }
    void closeCommandUnloadsWithoutNoticeOrLaunchAndEndsTheProgram() {
        QFETCH(bool, byKey);
        TestProgram program(mainWithStubs());
        program.show(WindowName::MainWindow);
        LiveWindow& window = program.window(WindowName::MainWindow);
        if (byKey)
            QTest::keyClick(&window.control("Command1"), Qt::Key_F4, Qt::AltModifier);
        else
            window.close();
        QVERIFY(program.launcher.launches.isEmpty());
        QCOMPARE(program.registry.state(WindowName::ClosingNotice),
                 WindowRegistry::State::NotLoaded);
        QCOMPARE(program.registry.state(WindowName::MainWindow), WindowRegistry::State::NotLoaded);
        // Closing the main window ends the program with status 0, without showing the notice or
        // launching anything.
        QCOMPARE(program.quitStatus, std::optional<int>(0));
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
