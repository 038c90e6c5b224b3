/*
 * Checks the options window: its size, colour and focus when shown, that each press of its one
 * button builds the data source dialog if needed and then shows a notice, and that closing it
 * unloads it so the next right password builds a fresh one. OptionsShown stubs the data source
 * dialog, resets the stub's shared log and hooks every message box so that it appends its title,
 * prompt, style and the dialog's visibility to that same log. Each test then compares that single
 * ordered log with the expected lines declared below.
 */
#include "support/Fakes.h"
#include "support/StubWindow.h"

#include <QApplication>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// The data source dialog is a stub: its load is what a show that builds it runs.
struct OptionsShown {
    TestProgram program{withStubs(allWindowTypes(), {WindowName::DataSourceWindow})};
    LiveWindow* options = nullptr;

    OptionsShown() {
        // The stub log is static and shared by every test, so it must be cleared before anything
        // is shown.
        StubWindow::reset();
        program.messages.onShow = [this](const Message& box) {
            // Looked up at the moment the box appears, so the line records whether the dialog was
            // already on screen when the notice came up.
            const LiveWindow* dialog = program.registry.window(WindowName::DataSourceWindow);
            StubWindow::log << QStringLiteral("%1: %2 (%3), dialog on screen %4")
                                   .arg(box.title, box.prompt)
                                   .arg(int(box.style))
                                   .arg(dialog && dialog->isVisible());
        };
        // The options window is shown only after the hook is in place, so nothing its load shows
        // goes unlogged.
        program.show(WindowName::OptionsWindow);
        options = &program.window(WindowName::OptionsWindow);
    }
};

// The bool argument is written as 1, so this line says the notice came while the dialog was
// visible.
const QString notice = QStringLiteral("Error Info: These Are Being Fixed (16), dialog on screen 1");
// A stub's load runs before its window is shown, hence visible=0.
const QString loaded = QStringLiteral("load visible=0");
const QString unloaded = QStringLiteral("unload 0");

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test, including failed ones, so a window left open by one test cannot skew
    // the next.
    void cleanup() { checkNoStrayWindows(); }

    void sizableTealWindowWithOneWideButton() {
        OptionsShown s;
        QCOMPARE(s.options->size(), QSize(595, 357));
        // Different minimum and maximum sizes mean the user can resize the window.
        QVERIFY(s.options->minimumSize() != s.options->maximumSize());
        QCOMPARE(s.options->control("Command1").geometry(), QRect(16, 16, 553, 49));
        QCOMPARE(s.options->grab().toImage().pixelColor(300, 300), QColor(0, 64, 64));
        QCOMPARE(s.options->focusWidget(), &s.options->control("Command1"));
    }

    // A key of 0 stands for a mouse click; the other rows press the button from the keyboard.
    void eachPressShowsTheDataSourceDialogThenTheNotice_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void eachPressShowsTheDataSourceDialogThenTheNotice() {
        QFETCH(int, key);
        OptionsShown s;
        QPushButton& button = s.options->button("Command1");
        const auto press = [&] {
            if (key == 0)
                QTest::mouseClick(&button, Qt::LeftButton);
            else
                QTest::keyClick(&button, Qt::Key(key));
        };
        // First press: the dialog is built (its load is logged) and then the notice appears with
        // the dialog on screen.
        press();
        QCOMPARE(StubWindow::log, (QStringList{loaded, notice}));
        QPointer<LiveWindow> dialog = &s.program.window(WindowName::DataSourceWindow);
        // Second press reuses the loaded dialog: only a notice is added, and the QPointer check
        // below proves it is the same object.
        press();
        QCOMPARE(StubWindow::log, (QStringList{loaded, notice, notice}));
        QCOMPARE(&s.program.window(WindowName::DataSourceWindow), dialog.data());
        // After an unload, the third press adds the unload line, a fresh load and the notice,
        // giving six entries in all.
        s.program.event([&] { s.program.registry.Unload(WindowName::DataSourceWindow); });
        press();
        QCOMPARE(StubWindow::log, (QStringList{loaded, notice, notice, unloaded, loaded, notice}));
        QCOMPARE(s.program.registry.state(WindowName::OptionsWindow), WindowRegistry::State::Shown);
        QVERIFY(s.options->isVisible());
        QVERIFY(!s.program.ended());
    }

    // The right password is typed into the login dialog and confirmed; each time, it shows the
    // options window.
    void closingUnloadsAndTheNextRightPasswordBuildsItAfresh() {
        OptionsShown s;
        const auto rightPassword = [&] {
            s.program.show(WindowName::LoginWindow);
            LiveWindow& login = s.program.window(WindowName::LoginWindow);
            login.textBox("txtPassword").setText("quilt");
            QTest::mouseClick(&login.button("cmdOK"), Qt::LeftButton);
        };
        rightPassword();
        QPointer<LiveWindow> first = s.options;
        first->resize(300, 200);
        // Closing unloads the window instead of hiding it, but the program keeps running.
        first->close();
        QCOMPARE(s.program.registry.state(WindowName::OptionsWindow),
                 WindowRegistry::State::NotLoaded);
        QVERIFY(!s.program.ended());
        // Delivers the pending deferred deletion so the QPointer turns null only if the first
        // window was really destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        rightPassword();
        QCOMPARE(s.program.registry.state(WindowName::OptionsWindow), WindowRegistry::State::Shown);
        LiveWindow& second = s.program.window(WindowName::OptionsWindow);
        QVERIFY(second.isVisible());
        // The fresh window has its designed size, not the 300 x 200 the first one was given.
        QCOMPARE(second.size(), QSize(595, 357));
        // The platform's default place for a new window, not the centre the login dialog takes,
        // once every pending move has been delivered.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // More than 10 pixels from the centre of the available screen area, measured as a
        // Manhattan distance.
        QVERIFY((second.frameGeometry().center() - screenCentre).manhattanLength() > 10);
    }
};

QTEST_MAIN(OptionsTest)
#include "tst_options.moc"
