/*
 * Tests the about and splash windows by driving them through a TestProgram: each test shows
 * windows through the registry, sends simulated clicks and keys, and then checks each window's
 * registry state, the program's end and quit status, and what was drawn. Most tests use the
 * program's own window types. One test swaps the about window's module for KeyCounter, which keeps
 * that window's description but counts key presses instead of acting on them. After each test,
 * cleanup checks that no window was left behind.
 */
#include "support/Fakes.h"
#include "windows/info/AboutWindow.h"
#include "windows/info/SplashWindow.h"

#include <QApplication>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

using State = WindowRegistry::State;

// Form1's window buttons as the user presses them.
void press(TestProgram& program, const char* button) {
    // Callers must have shown the main window first, as every caller here does.
    program.window(WindowName::MainWindow).button(button).click();
}

// The about window's real description with a key handler that only counts, so that a key which
// reached the handler twice would show.
class KeyCounter : public BoundModule<KeyCounter> {
public:
    using BoundModule::BoundModule;
    // Shared by every instance and every test row, so the test that reads it clears it before
    // building its program.
    static inline QList<int> keys;
    // Reusing the about window's description gives this module the same Picture1 and Command1
    // controls that the key-preview rows focus.
    static WindowDescription describe() { return AboutWindow::describe(); }
    static const std::vector<Binding<KeyCounter>> bindings;
    void Form_KeyPress(std::int16_t& keyAscii) { keys << keyAscii; }
};

// Binds only the form's KeyPress, so a key reaching Form_KeyPress by two paths would append two
// entries.
const std::vector<Binding<KeyCounter>> KeyCounter::bindings = {
    {formSource, Event::KeyPress, &KeyCounter::Form_KeyPress},
};

} // namespace

class SplashWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, so a window left open by one row fails that row.
    void cleanup() { checkNoStrayWindows(); }

    // Each box is about the size of its banner, so the banner's ground shows at the box's corner
    // and the white canvas only in the pixels the box has beyond the banner.
    void picturesShowTheirBannerFromTheTopLeftCorner_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QPoint>("groundAt");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QPoint>("whiteAt");
        // (2, 2) lies inside the about banner and (431, 60) beyond it; for the splash, (100, 120)
        // lies inside and (240, 152) beyond, all in Picture1's own coordinates.
        QTest::newRow("about") << int(WindowName::AboutWindow) << QPoint(2, 2) << QColor(0, 0, 255)
                               << QPoint(431, 60);
        QTest::newRow("splash") << int(WindowName::SplashWindow) << QPoint(100, 120)
                                << QColor(128, 0, 128) << QPoint(240, 152);
    }
    void picturesShowTheirBannerFromTheTopLeftCorner() {
        QFETCH(int, window);
        QFETCH(QPoint, groundAt);
        QFETCH(QColor, ground);
        QFETCH(QPoint, whiteAt);
        TestProgram program;
        program.show(WindowName(window));
        // grab renders the control from its own paint rather than from the screen, so this needs
        // no wait for the window to be exposed.
        const QImage shown =
            program.window(WindowName(window)).control("Picture1").grab().toImage();
        QCOMPARE(shown.pixelColor(groundAt), ground);
        QCOMPARE(shown.pixelColor(whiteAt), QColor(Qt::white));
    }

    void eachButtonPressedTwiceGivesOneWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("window");
        QTest::newRow("About") << "Command4" << int(WindowName::AboutWindow);
        QTest::newRow("SPLASH SCREEN") << "Command6" << int(WindowName::SplashWindow);
    }
    void eachButtonPressedTwiceGivesOneWindow() {
        QFETCH(QString, button);
        QFETCH(int, window);
        TestProgram program;
        program.show(WindowName::MainWindow);
        press(program, qPrintable(button));
        LiveWindow* first = program.registry.window(WindowName(window));
        QVERIFY(first && first->isVisible());
        press(program, qPrintable(button));
        // Comparing pointers checks that the second press reused the loaded window rather than
        // loading a new one.
        QCOMPARE(program.registry.window(WindowName(window)), first);
        QCOMPARE(visibleWindowsNamed(first->name()), 1);
    }

    // The tools window's "Splash Screen" handler shows the registry's frmSplash1 too; the second
    // handler here does exactly what that one does.
    void bothSplashButtonsShareOneWindow() {
        TestProgram program;
        program.show(WindowName::MainWindow);
        press(program, "Command6");
        LiveWindow* first = program.registry.window(WindowName::SplashWindow);
        QVERIFY(first);
        program.event([&] { program.registry.Show(WindowName::SplashWindow); });
        QCOMPARE(program.registry.window(WindowName::SplashWindow), first);
        // Counts by the splash window's form name, which covers any copy that the second Show
        // might have created.
        QCOMPARE(visibleWindowsNamed("frmSplash1"), 1);
    }

    // Each key with the text that X attaches to it: Delete carries "\x7f" and yet produces no
    // character.
    void keysThatProduceACharacterClose_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closes");
        const int about = int(WindowName::AboutWindow);
        const int splash = int(WindowName::SplashWindow);
        const int none = Qt::NoModifier;
        struct Key {
            const char* name;
            Qt::Key key;
            int modifiers;
            const char* text;
            bool closes;
        };
        // Every key with non-empty text closes the window except Delete, which carries "\x7f" but
        // produces no character.
        const Key keys[] = {
            {"letter", Qt::Key_Q, none, "q", true},
            {"digit", Qt::Key_7, none, "7", true},
            {"Space", Qt::Key_Space, none, " ", true},
            {"Enter", Qt::Key_Return, none, "\r", true},
            {"Esc", Qt::Key_Escape, none, "\x1b", true},
            {"Backspace", Qt::Key_Backspace, none, "\b", true},
            {"Ctrl+letter", Qt::Key_C, Qt::ControlModifier, "\x03", true},
            {"Delete", Qt::Key_Delete, none, "\x7f", false},
            {"Home", Qt::Key_Home, none, "", false},
            {"Insert", Qt::Key_Insert, none, "", false},
            {"arrow", Qt::Key_Left, none, "", false},
            {"F1", Qt::Key_F1, none, "", false},
            {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", false},
            {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, "", false},
            {"Alt alone", Qt::Key_Alt, Qt::AltModifier, "", false},
        };
        // Each key gives three rows (about with the picture focused, about with OK focused,
        // splash), so the 15 keys give 45 rows.
        for (const Key& k : keys) {
            // fromLatin1 keeps each control byte, such as "\x1b" or "\x03", as a single character,
            // and keys with no text get an empty string.
            const QString text = QString::fromLatin1(k.text);
            QTest::addRow("about, picture focused, %s", k.name)
                << about << "Picture1" << int(k.key) << k.modifiers << text << k.closes;
            QTest::addRow("about, OK focused, %s", k.name)
                << about << "Command1" << int(k.key) << k.modifiers << text << k.closes;
            QTest::addRow("splash, %s", k.name)
                << splash << "Picture1" << int(k.key) << k.modifiers << text << k.closes;
        }
    }
    void keysThatProduceACharacterClose() {
        QFETCH(int, window);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, closes);
        TestProgram program;
        program.show(WindowName::MainWindow);
        program.show(WindowName(window));
        LiveWindow& live = program.window(WindowName(window));
        // Focus set on an inactive window may not take, so the test waits for activation and then
        // confirms the focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&live));
        live.control(focus).setFocus();
        QCOMPARE(live.focusWidget(), &live.control(focus));
        // Through the platform window, so the key goes wherever the focus is, as a real one does.
        const auto mods = Qt::KeyboardModifiers(modifiers);
        // Sending the row's text explicitly makes the key carry exactly what X would attach, not
        // text that QTest derives from the key code.
        QTest::sendKeyEvent(QTest::Press, live.windowHandle(), Qt::Key(key), text, mods);
        // The release is sent only if the press left the window shown, because a closing key has
        // already unloaded it.
        if (program.registry.state(WindowName(window)) == State::Shown)
            QTest::sendKeyEvent(QTest::Release, live.windowHandle(), Qt::Key(key), text, mods);
        QCOMPARE(program.registry.state(WindowName(window)),
                 closes ? State::NotLoaded : State::Shown);
        // Closing the about or splash window must leave the main window shown, the program running
        // and no message raised.
        QCOMPARE(program.registry.state(WindowName::MainWindow), State::Shown);
        QVERIFY(!program.ended());
        QVERIFY(program.messages.messages.isEmpty());
    }

    void keyPreviewRaisesEachKeyOnceWhateverHasTheFocus_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("keyAscii");
        QTest::newRow("letter on the picture") << "Picture1" << int(Qt::Key_Q) << int('q');
        QTest::newRow("letter on OK") << "Command1" << int(Qt::Key_Q) << int('q');
        QTest::newRow("Enter on OK") << "Command1" << int(Qt::Key_Return) << 13;
        QTest::newRow("Space on OK") << "Command1" << int(Qt::Key_Space) << int(' ');
        QTest::newRow("Esc on the picture") << "Picture1" << int(Qt::Key_Escape) << 27;
    }
    void keyPreviewRaisesEachKeyOnceWhateverHasTheFocus() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, keyAscii);
        KeyCounter::keys.clear();
        TestProgram program(
            withWindow(allWindowTypes(), windowType<KeyCounter>(WindowName::AboutWindow)));
        program.show(WindowName::AboutWindow);
        LiveWindow& live = program.window(WindowName::AboutWindow);
        QVERIFY(QTest::qWaitForWindowActive(&live));
        live.control(focus).setFocus();
        // keyClick sends a press and a release, and exactly one entry is expected, for example 13
        // for Enter on OK.
        QTest::keyClick(live.windowHandle(), Qt::Key(key));
        QCOMPARE(KeyCounter::keys, QList<int>{keyAscii});
    }

    void okClosesTheAboutWindow() {
        TestProgram program;
        program.show(WindowName::AboutWindow);
        QTest::mouseClick(&program.window(WindowName::AboutWindow).button("Command1"),
                          Qt::LeftButton);
        QCOMPARE(program.registry.state(WindowName::AboutWindow), State::NotLoaded);
    }

    void clicksOnTheWindowOrItsPictureCloseNothing_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("at");
        // An empty target means the window itself, and each point is in the target widget's
        // coordinates.
        QTest::newRow("splash surface") << int(WindowName::SplashWindow) << "" << QPoint(5, 270);
        QTest::newRow("splash picture")
            << int(WindowName::SplashWindow) << "Picture1" << QPoint(100, 60);
        QTest::newRow("about surface") << int(WindowName::AboutWindow) << "" << QPoint(5, 5);
        QTest::newRow("about picture")
            << int(WindowName::AboutWindow) << "Picture1" << QPoint(100, 60);
    }
    void clicksOnTheWindowOrItsPictureCloseNothing() {
        QFETCH(int, window);
        QFETCH(QString, target);
        QFETCH(QPoint, at);
        TestProgram program;
        program.show(WindowName(window));
        LiveWindow& live = program.window(WindowName(window));
        QWidget* widget = target.isEmpty() ? &live : &live.control(target);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        // A click, a double click and a right click in turn; the window must stay shown and be the
        // same object, so it was never unloaded and reloaded.
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseClick(widget, Qt::RightButton, {}, at);
        QCOMPARE(program.registry.state(WindowName(window)), State::Shown);
        QCOMPARE(program.registry.window(WindowName(window)), &live);
    }

    void aMovedWindowComesBackCentredAfterItWasClosed_data() {
        QTest::addColumn<int>("window");
        QTest::newRow("about") << int(WindowName::AboutWindow);
        QTest::newRow("splash") << int(WindowName::SplashWindow);
    }
    void aMovedWindowComesBackCentredAfterItWasClosed() {
        QFETCH(int, window);
        TestProgram program;
        program.show(WindowName::MainWindow); // keeps the program running between the two shows
        program.show(WindowName(window));
        LiveWindow* live = &program.window(WindowName(window));
        QVERIFY(QTest::qWaitForWindowActive(live));
        // Retried because the window may reach its final position only after it has been shown.
        QTRY_VERIFY(isCentred(*live));
        live->move(10, 10);
        // The move is confirmed before closing, so the second check proves that centring happens
        // again and does not just carry over an old position.
        QTRY_COMPARE(live->frameGeometry().topLeft(), QPoint(10, 10));
        // Q is one of the keys that close either window.
        QTest::keyClick(live->windowHandle(), Qt::Key_Q);
        QCOMPARE(program.registry.state(WindowName(window)), State::NotLoaded);
        // Flushes pending deferred deletions, so the closed window's objects are gone before the
        // window is shown again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        program.show(WindowName(window));
        // Fetched again because the second show is expected to build a new LiveWindow.
        live = &program.window(WindowName(window));
        QVERIFY(QTest::qWaitForWindowExposed(live));
        QTRY_VERIFY(isCentred(*live));
    }

    void closingASplashWindowLeavesTheProgramRunning_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("mainHidden");
        const int about = int(WindowName::AboutWindow);
        const int splash = int(WindowName::SplashWindow);
        QTest::newRow("about by key") << about << "key" << false;
        QTest::newRow("about by OK") << about << "OK" << false;
        QTest::newRow("about by close command") << about << "close" << false;
        QTest::newRow("splash by key") << splash << "key" << false;
        QTest::newRow("splash by close command") << splash << "close" << false;
        QTest::newRow("splash by key, main window hidden") << splash << "key" << true;
    }
    void closingASplashWindowLeavesTheProgramRunning() {
        QFETCH(int, window);
        QFETCH(QString, how);
        QFETCH(bool, mainHidden);
        TestProgram program;
        program.show(WindowName::MainWindow);
        program.show(WindowName(window));
        if (mainHidden)
            program.event([&] { program.registry.Hide(WindowName::MainWindow); });
        LiveWindow& live = program.window(WindowName(window));
        QVERIFY(QTest::qWaitForWindowActive(&live));
        // "key" uses A, one of the keys that close both windows.
        if (how == "key")
            QTest::keyClick(live.windowHandle(), Qt::Key_A);
        else if (how == "OK")
            live.button("Command1").click();
        else
            live.close();
        QCOMPARE(program.registry.state(WindowName(window)), State::NotLoaded);
        // The main window keeps whatever state it had before the close, whether shown or hidden.
        QCOMPARE(program.registry.state(WindowName::MainWindow),
                 mainHidden ? State::Hidden : State::Shown);
        QVERIFY(!program.ended());
        // Closing every window afterwards must end the program normally, with quit status 0.
        program.closeAll();
        QCOMPARE(program.quitStatus, std::optional<int>(0));
    }
};

QTEST_MAIN(SplashWindowsTest)
#include "tst_infosplash.moc"
