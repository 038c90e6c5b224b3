/*
 * Checks the tip window, the closing notice and the screen saver as they run: the colours they
 * paint, where the saver and its figures stand, which commands close a window or leave it open,
 * and how the tip text and the close sequence behave. Each test builds its own TestProgram, shows
 * windows through it, and drives them with real clicks and keys. It then reads the registry's
 * state for each window, along with the messages and launches the fakes recorded. Deferred deletes
 * are flushed before checks that follow an unload, and cleanup runs checkNoStrayWindows after
 * every test.
 */
#include "support/Fakes.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace qor;
using namespace qor::test;

namespace {

using State = WindowRegistry::State;

// The exact text the tip box must hold on each fresh load, including the two blanks after "That"
// and the six trailing blanks. Tests compare it whole, so any change to its spacing fails them.
const QString tipText =
    QStringLiteral("Did You Know That  You Can Find The Windows Reg. Code?      ");

// Reads the application palette at run time, so the expected colours follow the platform's theme
// rather than fixed values.
QColor paletteColour(QPalette::ColorRole role) {
    return QApplication::palette().color(role);
}

// One pixel of what the window shows, without grabbing the whole of a very large window.
QColor shownPixel(QWidget& widget, QPoint at) {
    // Grabbing a one-pixel rectangle gives a 1x1 pixmap, so (0, 0) is the requested point, taken
    // in the coordinates of the widget passed in.
    return widget.grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
}

} // namespace

class StaticWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and each data row, so a window left behind fails the row that
    // left it rather than a later one.
    void cleanup() { checkNoStrayWindows(); }

    // Each row names a window, an optional control whose coordinates the point is in (empty means
    // the window itself), and the colour expected there.
    void coloursAndLinesShow_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        const int tip = int(WindowName::TipWindow);
        const int notice = int(WindowName::ClosingNotice);
        // Line1 runs from (24, 176) to (384, 232) in pixels; this is its middle.
        QTest::newRow("tip line") << tip << "" << QPoint(204, 204)
                                  << paletteColour(QPalette::ButtonText);
        // (340, 60) is in Label1's own coordinates, not the tip window's.
        QTest::newRow("tip label ground")
            << tip << "Label1" << QPoint(340, 60) << QColor(128, 0, 0);
        QTest::newRow("notice label ground")
            << notice << "Label1" << QPoint(490, 68) << QColor(0, 0, 192);
        // The saver is far larger than the screen; grabbing one pixel keeps the test from
        // rendering it whole.
        QTest::newRow("saver ground") << int(WindowName::ScreenSaver) << "" << QPoint(1200, 1000)
                                      << paletteColour(QPalette::ButtonText);
    }
    // Shows only the one window, with no main window, then grabs from the window when control is
    // empty and from the named control otherwise.
    void coloursAndLinesShow() {
        QFETCH(int, window);
        QFETCH(QString, control);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        TestProgram program;
        program.show(WindowName(window));
        LiveWindow& live = program.window(WindowName(window));
        QCOMPARE(shownPixel(control.isEmpty() ? live : live.control(control), at), colour);
    }

    // Reads the label's WindowText role rather than a pixel: its text is in the system
    // HighlightedText colour, while its ground is the fixed blue checked in the rows above.
    void noticeLabelTextIsInTheHighlightTextColour() {
        TestProgram program;
        program.show(WindowName::ClosingNotice);
        const QWidget& label = program.window(WindowName::ClosingNotice).control("Label1");
        QCOMPARE(label.palette().color(QPalette::WindowText),
                 paletteColour(QPalette::HighlightedText));
    }

    // The two rounded squares take the smaller side of their box, centred in it: Shape1 stands
    // far to the right of any screen.
    void screenSaverFiguresStandWhereTheirBoxesPutThem() {
        TestProgram program;
        program.show(WindowName::ScreenSaver);
        LiveWindow& live = program.window(WindowName::ScreenSaver);
        // Figures are compared with exact QRectF equality, so any rounding in placing them fails
        // the test.
        QCOMPARE(live.shape("Shape3").kind(), ShapeKind::Rectangle);
        QCOMPARE(live.shape("Shape3").figure(), QRectF(3480, 960, 6375, 6855));
        QCOMPARE(live.shape("Shape2").kind(), ShapeKind::RoundedSquare);
        QCOMPARE(live.shape("Shape2").figure(), QRectF(2700, 480, 7935, 7935));
        QCOMPARE(live.shape("Shape1").kind(), ShapeKind::RoundedSquare);
        QCOMPARE(live.shape("Shape1").figure(), QRectF(108006, 240, 33333, 33333));
    }

    // Opens the saver the way a user does, through the main window's Command9, rather than with
    // show(), so the placing done on that path is what gets checked.
    void screenSaverCoversTheScreenFromWhereItIsPlaced() {
        TestProgram program;
        program.show(WindowName::MainWindow);
        program.window(WindowName::MainWindow).button("Command9").click();
        LiveWindow& live = program.window(WindowName::ScreenSaver);
        // Waits for exposure before reading frameGeometry, so the window has been placed when it
        // is read.
        QVERIFY(QTest::qWaitForWindowExposed(&live));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect placed = live.frameGeometry();
        // The top-left corner must be on the screen and the far edges must reach or pass the
        // screen's, so the saver covers the rest of the screen from wherever it starts.
        QVERIFY2(screen.contains(placed.topLeft()), "placed off the screen");
        QVERIFY(placed.right() >= screen.right());
        QVERIFY(placed.bottom() >= screen.bottom());
        // The saver must also take activation from the main window that opened it.
        QCOMPARE(QApplication::activeWindow(), &live);
    }

    // Three ways to press the saver's Close button: a mouse click, or Return or Space sent to the
    // window, which reach the focused button.
    void screenSaverCloseButtonLeavesItOpen_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Space") << "Space";
    }
    void screenSaverCloseButtonLeavesItOpen() {
        QFETCH(QString, how);
        TestProgram program;
        program.show(WindowName::MainWindow);
        program.show(WindowName::ScreenSaver);
        LiveWindow& live = program.window(WindowName::ScreenSaver);
        QVERIFY(QTest::qWaitForWindowActive(&live));
        QPushButton& close = live.button("Command1");
        // Command1 must hold focus when the saver opens, or the key rows would press nothing.
        QCOMPARE(live.focusWidget(), &close);
        int pressed = 0;
        // The connection's context is live, so it goes away with the window; exactly one click
        // must register for each way of pressing.
        connect(&close, &QPushButton::clicked, &live, [&] { ++pressed; });
        if (how == "mouse")
            QTest::mouseClick(&close, Qt::LeftButton);
        else
            QTest::keyClick(live.windowHandle(), how == "Enter" ? Qt::Key_Return : Qt::Key_Space);
        QCOMPARE(pressed, 1);
        // Flushes deferred deletes, so that if the press had scheduled the window's deletion, the
        // checks below would see it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(program.registry.state(WindowName::ScreenSaver), State::Shown);
        QCOMPARE(program.registry.window(WindowName::ScreenSaver), &live);
        QVERIFY(live.isVisible());
        // No message box and no launch may follow the press either.
        QVERIFY(program.messages.messages.isEmpty());
        QVERIFY(program.launcher.launches.isEmpty());
    }

    // Each row pairs a window with how it is closed: close() for the close box, or Alt+F4 sent to
    // the saver's window handle.
    void closeCommandUnloadsOnlyThatWindow_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("altF4");
        QTest::newRow("tip, close box") << int(WindowName::TipWindow) << false;
        QTest::newRow("notice, close box") << int(WindowName::ClosingNotice) << false;
        QTest::newRow("saver, close box") << int(WindowName::ScreenSaver) << false;
        QTest::newRow("saver, Alt+F4") << int(WindowName::ScreenSaver) << true;
    }
    void closeCommandUnloadsOnlyThatWindow() {
        QFETCH(int, window);
        QFETCH(bool, altF4);
        TestProgram program;
        // The main and splash windows are shown first so the test can see that they survive the
        // close and that the program does not end.
        program.show(WindowName::MainWindow);
        program.show(WindowName::SplashWindow);
        program.show(WindowName(window));
        LiveWindow& live = program.window(WindowName(window));
        QVERIFY(QTest::qWaitForWindowActive(&live));
        if (altF4)
            QTest::keyClick(live.windowHandle(), Qt::Key_F4, Qt::AltModifier);
        else
            live.close();
        // Closing must unload the window outright, to NotLoaded, not merely hide it.
        QCOMPARE(program.registry.state(WindowName(window)), State::NotLoaded);
        QCOMPARE(program.registry.state(WindowName::MainWindow), State::Shown);
        QCOMPARE(program.registry.state(WindowName::SplashWindow), State::Shown);
        QVERIFY(!program.ended());
        QVERIFY(program.messages.messages.isEmpty());
    }

    void tipTextIsExactOnEachBuildAndEditsAreLostOnUnload() {
        TestProgram program;
        program.show(WindowName::MainWindow);
        QPushButton& tips = program.window(WindowName::MainWindow).button("Command7");
        // Command7 is the main window's Tips button; clicking it loads and shows the tip window.
        tips.click();
        LiveWindow* tip = &program.window(WindowName::TipWindow);
        QCOMPARE(tip->textBox("Text1").Text(), tipText);
        QVERIFY(QTest::qWaitForWindowActive(tip));
        // Typing goes in at the cursor, which opens at position 0, so the text is sure to change.
        QTest::keyClicks(&tip->textBox("Text1"), "edited");
        const QString edited = tip->textBox("Text1").Text();
        QVERIFY(edited != tipText);

        tips.click(); // the window is loaded: the same one comes to the front, edits and all
        QCOMPARE(program.registry.window(WindowName::TipWindow), tip);
        QCOMPARE(tip->textBox("Text1").Text(), edited);

        // close() alone moves the state to NotLoaded; the deletion is deferred and flushed next,
        // before the button builds a fresh window.
        tip->close();
        QCOMPARE(program.registry.state(WindowName::TipWindow), State::NotLoaded);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tips.click();
        // The pointer is fetched again because the old window was deleted; the new window carries
        // the exact text once more.
        tip = &program.window(WindowName::TipWindow);
        QCOMPARE(tip->textBox("Text1").Text(), tipText);
    }

    // The text is longer than its box once its trailing blanks count: it must open showing "Did
    // You Know That", with the cursor before the first character, not scrolled to its end.
    void tipTextOpensAtItsFirstCharacter() {
        TestProgram program;
        program.show(WindowName::TipWindow);
        LiveWindow& tip = program.window(WindowName::TipWindow);
        QVERIFY(QTest::qWaitForWindowActive(&tip));
        TextBox& box = tip.textBox("Text1");
        QCOMPARE(box.cursorPosition(), 0);
        // The cursor rectangle is in the box's own coordinates. A left edge under 8 pixels means
        // the view is not scrolled, since scrolling to the end would push the start out of sight.
        const int cursorLeft = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        QVERIFY2(cursorLeft < 8, qPrintable(QString::number(cursorLeft)));
    }

    // Command8 runs the close sequence; deferred deletes are flushed so that the main window is
    // deleted before its registry entry is checked.
    void closeSequenceEndsWithTheNoticeShownAndTheMainWindowGone() {
        TestProgram program;
        program.show(WindowName::MainWindow);
        program.window(WindowName::MainWindow).button("Command8").click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(program.registry.state(WindowName::MainWindow), State::NotLoaded);
        // The registry must drop its pointer to the window as well as change its state.
        QCOMPARE(program.registry.window(WindowName::MainWindow), nullptr);
        QCOMPARE(program.registry.state(WindowName::ClosingNotice), State::Shown);
        LiveWindow& notice = program.window(WindowName::ClosingNotice);
        QVERIFY(notice.isVisible());
        QCOMPARE(notice.windowTitle(), "CLOSING IN PROCESS");
        QVERIFY(!program.ended());
        // The notice is the last loaded window: closing it ends the program normally.
        notice.close();
        // quitStatus holds the exit code, and 0 marks a normal end.
        QCOMPARE(program.quitStatus, std::optional<int>(0));
    }
};

// QTEST_MAIN builds the QApplication the tests need and runs each slot; the moc include supplies
// the Q_OBJECT code for this file's class.
QTEST_MAIN(StaticWindowsTest)
#include "tst_infostatic.moc"
