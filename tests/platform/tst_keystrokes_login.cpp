/*
 * Drives the login window through the real message boxes and the real keystroke delivery, with
 * fake launcher, screen and driver manager behind the window registry. RealServices builds every
 * service in member order and starts a timer that answers each modal QMessageBox with Return and
 * records its title. The single test types a wrong password, presses OK, and checks the boxes seen
 * in order. It then checks that the password field gets focus back with its whole text selected,
 * and that a second password hides the login and shows the options window.
 */
#include "platform/QtKeystrokeService.h"
#include "platform/QtMessageService.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::test;

namespace {

// The login dialog over the real message boxes and the real keystroke delivery. Every box is
// closed with Return as soon as it is up, and its title noted.
struct RealServices {
    RecordingLauncher launcher;
    // The ended check reads registry, which is declared further down and so built later; it works
    // only when called after RealServices has been fully constructed.
    QtMessageService messages{"QOR", [this] { return registry.ended(); }};
    QtKeystrokeService keystrokes;
    FakeScreen screen;
    ScriptedDriverManager driverManager;
    PlatformSlideAwaySurfaceSource slideAway{screen};
    // Members are built in declaration order, so each reference handed to Services already names a
    // constructed object.
    Services services{launcher, messages, keystrokes, screen, driverManager, slideAway};
    WindowRegistry registry{allWindowTypes(), services, [](int) {}};
    QStringList titles;
    QTimer boxCloser;

    RealServices() {
        // Polls every 10 ms; a modal widget that is not a QMessageBox is left alone, so only
        // message boxes are answered and recorded.
        QObject::connect(&boxCloser, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        boxCloser.start(10);
    }
    ~RealServices() {
        // Runs in the destructor body, before any member is destroyed, so the windows close while
        // the services they use still exist.
        registry.dispatcher().run([this] { registry.closeAll(); });
    }
};

} // namespace

class LoginKeystrokesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { checkNoStrayWindows(); }

    void wrongPasswordIsSelectedWholeOnceTheBoxesAreClosed() {
        RealServices real;
        real.registry.dispatcher().run([&] { real.registry.Show(WindowName::LoginWindow); });
        LiveWindow* login = real.registry.window(WindowName::LoginWindow);
        QVERIFY(QTest::qWaitForWindowActive(login));
        TextBox& password = login->textBox("txtPassword");
        QTest::keyClicks(&password, "quilx");
        QTest::keyClick(&password, Qt::Key_Left);
        QTest::mouseClick(&login->button("cmdOK"), Qt::LeftButton);
        // Both boxes come and go inside the click, so their titles are already recorded when
        // mouseClick returns.
        QCOMPARE(real.titles, (QStringList{"Lets See", "Login"}));
        QCOMPARE(QApplication::focusWidget(), &password);
        // The selection may arrive after the click has returned, so it is polled rather than
        // compared once.
        QTRY_COMPARE(password.selectedText(), "quilx");
        QCOMPARE(password.selectionStart(), 0);
        QTest::keyClicks(&password, "quilt");
        QCOMPARE(password.Text(), "quilt");
        QCOMPARE(password.displayText(), "*****");
        QTest::keyClick(&password, Qt::Key_Return);
        // Return submits the new password and appends two more titles to the first two.
        QCOMPARE(real.titles, (QStringList{"Lets See", "Login", "Lets See", "Way 2 Go!"}));
        QCOMPARE(real.registry.state(WindowName::LoginWindow), WindowRegistry::State::Hidden);
        QCOMPARE(real.registry.state(WindowName::OptionsWindow), WindowRegistry::State::Shown);
    }
};

QTEST_MAIN(LoginKeystrokesTest)
#include "tst_keystrokes_login.moc"
