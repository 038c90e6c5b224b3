/*
 * Tests LoginWindow, the password dialog, through a LoginShown fixture that builds a program,
 * shows the dialog through the registry and exposes its fields and module. The program's fake
 * message and keystroke services record what the dialog would show or type, and tests compare
 * those records with the Message constants. Only the exact password "quilt" succeeds; the user
 * name is ignored. A success shows the options window and hides the dialog, while a failure keeps
 * the dialog and selects the password. Form3Probe stands in for the options window to record the
 * dialog's state at the moment the options window loads.
 */
#include "platform/QtKeystrokeService.h"
#include "support/Fakes.h"
#include "windows/options/LoginWindow.h"
#include "windows/options/OptionsWindow.h"

#include <QApplication>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// Pressing OK always shows letsSee first, then wayToGo for the right password or invalid for a
// wrong one.
const Message letsSee{"Did you get it right?", MessageStyle::Stop, "Lets See"};
const Message wayToGo{"Yep, Guess So!", MessageStyle::Stop, "Way 2 Go!"};
const Message invalid{"Invalid Password, try again!", MessageStyle::Ok, "Login"};

// The options window as the login dialog's right password finds it: its load notes what the
// dialog had done by the time it was shown.
class Form3Probe : public BoundModule<Form3Probe> {
public:
    using BoundModule::BoundModule;
    static inline QStringList log;
    // Reuses the options window's description, so the probe replaces it with the same layout.
    static WindowDescription describe() { return OptionsWindow::describe(); }
    static const std::vector<Binding<Form3Probe>> bindings;

    // Runs when the registry loads the window. The bools are formatted as 1 or 0, recording
    // whether the dialog is still shown and whether LoginSucceeded is already set.
    void Form_Load() {
        const auto* login = registry.moduleAs<LoginWindow>(WindowName::LoginWindow);
        log << QStringLiteral("options window built: dialog shown %1, succeeded %2")
                   .arg(registry.state(WindowName::LoginWindow) == WindowRegistry::State::Shown)
                   .arg(login->LoginSucceeded);
    }
};

const std::vector<Binding<Form3Probe>> Form3Probe::bindings = {
    {"Form", Event::Load, &Form3Probe::Form_Load},
};

// The login dialog shown as the tools window's trigger shows it.
struct LoginShown {
    TestProgram program;
    LiveWindow* login = nullptr;

    // Defaults to every real window type; a test may pass a list with a window swapped out.
    explicit LoginShown(std::vector<WindowType> types = allWindowTypes())
        : program(std::move(types)) {
        trigger();
        login = &program.window(WindowName::LoginWindow);
        QVERIFY2(QTest::qWaitForWindowActive(login), "the login dialog did not become active");
    }

    // Shows the dialog through the registry; calling it again after a hide brings back the same
    // instance.
    void trigger() { program.show(WindowName::LoginWindow); }
    TextBox& userName() const { return login->textBox("txtUserName"); }
    TextBox& password() const { return login->textBox("txtPassword"); }
    QPushButton& ok() const { return login->button("cmdOK"); }
    QPushButton& cancel() const { return login->button("cmdCancel"); }
    LoginWindow& module() const {
        return *program.registry.moduleAs<LoginWindow>(WindowName::LoginWindow);
    }
    WindowRegistry::State state(WindowName name) const { return program.registry.state(name); }
    const QList<Message>& boxes() const { return program.messages.messages; }
};

// True for a green with little red and blue; tests sample a button's face near its left edge, at
// half height.
bool isDarkGreen(const QColor& colour) {
    return colour.red() < 16 && colour.blue() < 16 && colour.green() > 48 && colour.green() < 80;
}

} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { checkNoStrayWindows(); }

    void firstShowFocusesTheUserNameAndMasksThePassword() {
        LoginShown s;
        QCOMPARE(QApplication::focusWidget(), &s.userName());
        // 250 by 103 pixels, and equal minimum and maximum sizes mean the dialog cannot be
        // resized.
        QCOMPARE(s.login->size(), QSize(250, 103));
        QCOMPARE(s.login->minimumSize(), s.login->maximumSize());
        // "qu t" has four characters, counting the blank, and each shows as one asterisk.
        QTest::keyClicks(&s.password(), "qu t");
        QCOMPARE(s.password().displayText(), "****");
        QCOMPARE(s.password().Text(), "qu t");
        QVERIFY(!s.module().LoginSucceeded);
        for (QPushButton* button : {&s.ok(), &s.cancel()}) {
            const QImage face = button->grab().toImage();
            QVERIFY2(isDarkGreen(face.pixelColor(6, face.height() / 2)),
                     qPrintable(button->text()));
        }
    }

    void thePasswordAloneDecides_data() {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("right");
        // Only exact lowercase "quilt" passes, whatever the user name; any change of case, added
        // blanks, or extra or missing letters fails.
        QTest::newRow("right, no user name") << ""
                                             << "quilt" << true;
        QTest::newRow("right, any user name") << "somebody"
                                              << "quilt" << true;
        QTest::newRow("empty password") << "quilt"
                                        << "" << false;
        QTest::newRow("capitals") << ""
                                  << "QUILT" << false;
        QTest::newRow("first letter capital") << ""
                                              << "Quilt" << false;
        QTest::newRow("mixed case") << ""
                                    << "qUiLt" << false;
        QTest::newRow("blank before") << ""
                                      << " quilt" << false;
        QTest::newRow("blank after") << ""
                                     << "quilt " << false;
        QTest::newRow("more after") << ""
                                    << "quilts" << false;
        QTest::newRow("more before") << ""
                                     << "aquilt" << false;
        QTest::newRow("start only") << ""
                                    << "quil" << false;
    }
    void thePasswordAloneDecides() {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(bool, right);
        LoginShown s;
        s.userName().setText(userName);
        s.password().setText(password);
        QTest::mouseClick(&s.ok(), Qt::LeftButton);
        // Pressing OK must not change either field's text.
        QCOMPARE(s.userName().Text(), userName);
        QCOMPARE(s.password().Text(), password);
        if (right) {
            QCOMPARE(s.boxes(), (QList<Message>{letsSee, wayToGo}));
            QCOMPARE(s.state(WindowName::OptionsWindow), WindowRegistry::State::Shown);
            QVERIFY(s.program.window(WindowName::OptionsWindow).isVisible());
            QCOMPARE(s.state(WindowName::LoginWindow), WindowRegistry::State::Hidden);
            QVERIFY(!s.login->isVisible());
            QVERIFY(s.module().LoginSucceeded);
            QVERIFY(s.program.keystrokes.sent.isEmpty());
        } else {
            QCOMPARE(s.boxes(), (QList<Message>{letsSee, invalid}));
            QCOMPARE(s.state(WindowName::OptionsWindow), WindowRegistry::State::NotLoaded);
            QCOMPARE(s.state(WindowName::LoginWindow), WindowRegistry::State::Shown);
            QVERIFY(s.login->isVisible());
            QVERIFY(!s.module().LoginSucceeded);
            QCOMPARE(QApplication::focusWidget(), &s.password());
            // On failure the dialog queues this keystroke string; the next test replays it to
            // select the whole password.
            QCOMPARE(s.program.keystrokes.sent, QStringList{"{Home}+{End}"});
        }
        QVERIFY(!s.program.ended());
    }

    void wrongPasswordIsSelectedWholeAndTypingReplacesIt() {
        LoginShown s;
        // Two Left presses move the caret into the text, so only the queued keys can account for a
        // selection of the whole word.
        QTest::keyClicks(&s.password(), "quilx");
        QTest::keyClick(&s.password(), Qt::Key_Left);
        QTest::keyClick(&s.password(), Qt::Key_Left);
        QTest::mouseClick(&s.ok(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), &s.password());
        // The handler has returned; the keys it queued now take the real delivery's path.
        QtKeystrokeService delivery;
        for (const QString& keys : s.program.keystrokes.sent)
            delivery.send(keys);
        QTRY_COMPARE(s.password().selectedText(), "quilx");
        QCOMPARE(s.password().selectionStart(), 0);
        // Typing over the selection replaces it, leaving exactly "quilt".
        QTest::keyClicks(QApplication::focusWidget(), "quilt");
        QCOMPARE(s.password().Text(), "quilt");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The boxes accumulate: the first round was wrong, the second right.
        QCOMPARE(s.boxes(), (QList<Message>{letsSee, invalid, letsSee, wayToGo}));
        QCOMPARE(s.state(WindowName::LoginWindow), WindowRegistry::State::Hidden);
    }

    void enterPressesOkAndEscapeCancel_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("pressesOk");
        QTest::newRow("Enter in the user name") << "txtUserName" << int(Qt::Key_Return) << true;
        QTest::newRow("Enter in the password") << "txtPassword" << int(Qt::Key_Return) << true;
        QTest::newRow("Esc in the user name") << "txtUserName" << int(Qt::Key_Escape) << false;
        QTest::newRow("Esc in the password") << "txtPassword" << int(Qt::Key_Escape) << false;
        // Enter on Cancel presses Cancel, not the default OK button.
        QTest::newRow("Enter on Cancel") << "cmdCancel" << int(Qt::Key_Return) << false;
    }
    void enterPressesOkAndEscapeCancel() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, pressesOk);
        LoginShown s;
        s.password().setText("wrong");
        // Preset to true, so the test can show that OK with a wrong password leaves the flag as it
        // was while Cancel resets it to false.
        s.module().LoginSucceeded = true;
        s.login->control(focus).setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        if (pressesOk) {
            QCOMPARE(s.boxes(), (QList<Message>{letsSee, invalid}));
            QCOMPARE(s.state(WindowName::LoginWindow), WindowRegistry::State::Shown);
            QVERIFY(s.module().LoginSucceeded);
        } else {
            QVERIFY(s.boxes().isEmpty());
            QCOMPARE(s.state(WindowName::LoginWindow), WindowRegistry::State::Hidden);
            QVERIFY(!s.module().LoginSucceeded);
        }
    }

    void accessKeysFocusTheFieldAfterTheirLabel_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("field");
        QTest::newRow("Alt+U") << int(Qt::Key_U) << "txtUserName";
        QTest::newRow("Alt+P") << int(Qt::Key_P) << "txtPassword";
    }
    void accessKeysFocusTheFieldAfterTheirLabel() {
        QFETCH(int, key);
        QFETCH(QString, field);
        LoginShown s;
        s.cancel().setFocus();
        // Alt+U and Alt+P come from the labels' access keys; focus jumps to the field after each
        // label without pressing a button.
        QTest::keyClick(s.login, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), &s.login->control(field));
        QVERIFY(s.boxes().isEmpty());
        QCOMPARE(s.state(WindowName::LoginWindow), WindowRegistry::State::Shown);
    }

    void cancelHidesTheDialogWhichComesBackAsItWas() {
        LoginShown s;
        QTest::keyClicks(&s.userName(), "me");
        QTest::keyClicks(&s.password(), "qui");
        // A QPointer becomes null if the window is deleted, so the comparison below proves the
        // same object is reused, not rebuilt.
        QPointer<LiveWindow> first = s.login;
        QTest::mouseClick(&s.cancel(), Qt::LeftButton);
        QVERIFY(s.boxes().isEmpty());
        QCOMPARE(s.state(WindowName::LoginWindow), WindowRegistry::State::Hidden);
        QVERIFY(!s.login->isVisible());
        QVERIFY(!s.program.ended());
        s.trigger();
        QCOMPARE(&s.program.window(WindowName::LoginWindow), first.data());
        QVERIFY(s.login->isVisible());
        // The fields keep the text typed before Cancel, because the dialog was hidden, not
        // unloaded.
        QCOMPARE(s.userName().Text(), "me");
        QCOMPARE(s.password().Text(), "qui");
    }

    void loginSucceededFollowsEachPathAndForm3StaysOne() {
        LoginShown s;
        const auto answer = [&](const QString& password) {
            s.password().setText(password);
            QTest::mouseClick(&s.ok(), Qt::LeftButton);
        };
        // Trace: wrong gives false; right gives true; wrong after a retrigger leaves true; Cancel
        // gives false; right gives true again, with the same options window and only one visible.
        answer("wrong");
        QVERIFY(!s.module().LoginSucceeded);
        answer("quilt");
        QVERIFY(s.module().LoginSucceeded);
        QPointer<LiveWindow> form3 = &s.program.window(WindowName::OptionsWindow);
        s.trigger();
        answer("wrong");
        QVERIFY(s.module().LoginSucceeded);
        QTest::mouseClick(&s.cancel(), Qt::LeftButton);
        QVERIFY(!s.module().LoginSucceeded);
        s.trigger();
        answer("quilt");
        QVERIFY(s.module().LoginSucceeded);
        QCOMPARE(&s.program.window(WindowName::OptionsWindow), form3.data());
        QCOMPARE(visibleWindowsNamed("Form3"), 1);
    }

    void rightPasswordShowsForm3BeforeTheOutcomeAndTheHide() {
        Form3Probe::log.clear();
        LoginShown s(
            withWindow(allWindowTypes(), windowType<Form3Probe>(WindowName::OptionsWindow)));
        s.password().setText("quilt");
        // The hook logs each box title into the probe's log, so box shows and the options window's
        // load appear in one sequence.
        s.program.messages.onShow = [](const Message& box) { Form3Probe::log << box.title; };
        QTest::mouseClick(&s.ok(), Qt::LeftButton);
        // Both boxes come first; the options window then loads while the dialog is still shown and
        // the flag is still 0, so the flag is set and the dialog hidden after that load.
        QCOMPARE(Form3Probe::log,
                 (QStringList{"Lets See", "Way 2 Go!",
                              "options window built: dialog shown 1, succeeded 0"}));
        QVERIFY(s.module().LoginSucceeded);
        QCOMPARE(s.state(WindowName::LoginWindow), WindowRegistry::State::Hidden);
    }
};

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
