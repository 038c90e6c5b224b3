/*
 * Puts the program's dialogs under hostile input: a 100000-character paste into each text box, odd
 * data source names from the driver manager, and a window closed while its own message box runs a
 * nested event loop. Each test builds a LoadedProgram, whose hidden main window keeps the program
 * running while the window under test is shown, clicked and closed, and cleanup runs
 * checkNoStrayWindows after each. The program's messages record takes every box shown, and its
 * onShow hook lets a test act while a box is up.
 */
#include "support/Fakes.h"
#include "support/ScriptedDriverManager.h"
#include "ui/Controls.h"
#include "ui/LiveWindow.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::test;

namespace {

// The main window is loaded but hidden, so that the window under test can come and go without
// ending the program. The data source dialog reads an empty scripted driver manager.
struct LoadedProgram {
    LoadedProgram() { program.loadMainWindowHidden(); }
    bool loaded(WindowName name) const {
        // A window that is loaded but hidden counts too; only NotLoaded is false.
        return program.registry.state(name) != WindowRegistry::State::NotLoaded;
    }
    void click(WindowName name, const QString& button) {
        auto* target = program.window(name).findChild<QPushButton*>(button);
        // A failed QVERIFY2 here marks the test failed and returns from click only, not from the
        // calling test.
        QVERIFY2(target, qPrintable(button));
        QTest::mouseClick(target, Qt::LeftButton);
    }

    TestProgram program;
    // Binds into program, so it must stay declared after program: members are built in declaration
    // order.
    ScriptedDriverManager& driverManager = program.driverManager;
};

// Three times the length at which a plain line edit stops taking text, with characters outside
// Latin-1 so that a cut in the middle of one would show.
QString longPaste() {
    QString text;
    while (text.size() < 100000)
        text += QString::fromUtf8("Qor \xE2\x82\xAC\xC3\x85 %1 ").arg(text.size());
    return text.left(100000);
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { checkNoStrayWindows(); }

    void longPasteIsKeptWhole_data() {
        QTest::addColumn<WindowName>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("okButton");
        QTest::addColumn<bool>("okMessageCarriesText");
        // An empty OK button means no OK click. The last column asks that the message shown after
        // OK carries the whole paste.
        QTest::newRow("tools Text1") << WindowName::ToolsWindow << "Text1" << QString() << false;
        QTest::newRow("login user name") << WindowName::LoginWindow << "txtUserName"
                                         << "cmdOK" << false;
        QTest::newRow("login password") << WindowName::LoginWindow << "txtPassword"
                                        << "cmdOK" << false;
        QTest::newRow("data source UID") << WindowName::DataSourceWindow << "txtUID"
                                         << "cmdOK" << true;
        QTest::newRow("data source PWD") << WindowName::DataSourceWindow << "txtPWD"
                                         << "cmdOK" << true;
        QTest::newRow("data source database") << WindowName::DataSourceWindow << "txtDatabase"
                                              << "cmdOK" << true;
        QTest::newRow("data source server") << WindowName::DataSourceWindow << "txtServer"
                                            << "cmdOK" << true;
        QTest::newRow("tip Text1") << WindowName::TipWindow << "Text1" << QString() << false;
    }
    void longPasteIsKeptWhole() {
        QFETCH(WindowName, window);
        QFETCH(QString, box);
        QFETCH(QString, okButton);
        QFETCH(bool, okMessageCarriesText);
        const QString pasted = longPaste();
        {
            LoadedProgram p;
            p.program.show(window);
            TextBox& field = p.program.window(window).textBox(box);
            QVERIFY(field.isEnabled());
            QGuiApplication::clipboard()->setText(pasted);
            // Selecting all first makes the paste replace any text already in the box, so the
            // expected length is exactly the paste's.
            QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
            // Sizes are compared first, so a failure prints two counts instead of two
            // 100000-character strings.
            QCOMPARE(field.text().size(), pasted.size());
            QVERIFY(field.Text() == pasted);
            if (!okButton.isEmpty()) {
                p.click(window, okButton);
                QVERIFY(!p.program.messages.messages.isEmpty());
                if (okMessageCarriesText)
                    QVERIFY(p.program.messages.messages.last().prompt.contains(pasted));
            }
            QVERIFY(!p.program.ended());
            QVERIFY(p.loaded(window));
            // The box is looked up again, so this reads what the window holds after OK and its
            // message.
            QVERIFY(p.program.window(window).textBox(box).Text() == pasted);
        }
        // Runs after the block has destroyed the program, so the next row starts with an empty
        // clipboard.
        QGuiApplication::clipboard()->clear();
    }

    // Names as a driver manager may hand them over: bytes that are not UTF-8, control
    // characters, and more sources than unixODBC would ever list.
    void awkwardSourceNamesReachTheDialog() {
        LoadedProgram p;
        QStringList expected{"(None)"};
        for (const char* name : {"Caf\xE9", "Tab\tBell\x07", "Esc\x1B[31m"}) {
            ScriptedDriverManager::Fetch fetch;
            fetch.name = name;
            fetch.description = "SQLite3";
            p.driverManager.fetches << fetch;
        }
        // 0xE9 alone is not UTF-8 and comes through as U+FFFD. The control characters pass
        // unchanged.
        expected << QStringLiteral("Caf\uFFFD") << "Esc\x1B[31m"
                 << "Tab\tBell\x07";
        for (int i = 0; i < 300; ++i) {
            ScriptedDriverManager::Fetch fetch;
            fetch.name = "Source " + QByteArray::number(1000 + i);
            fetch.description = "PostgreSQL Unicode";
            p.driverManager.fetches << fetch;
            expected << QString::fromLatin1(fetch.name);
        }
        // This is QString order by UTF-16 units: 'C' < 'E' < 'S' < 'T' puts "Caf…", "Esc…", the
        // 300 "Source …" names, then "Tab…".
        std::sort(expected.begin() + 1, expected.end());
        p.program.show(WindowName::DataSourceWindow);
        const ComboBox& list =
            p.program.window(WindowName::DataSourceWindow).comboBox("cboDSNList");
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown << list.itemText(i);
        QCOMPARE(shown, expected);
        QCOMPARE(list.currentIndex(), 0);
    }

    // The window manager closes the login dialog while "Lets See" is up. The box runs its own
    // event loop, as the real one does; the click handler goes on once the box is gone and still
    // reads its own window.
    void windowClosedWhileItsBoxIsOpen() {
        LoadedProgram p;
        p.program.show(WindowName::LoginWindow);
        QPointer<LiveWindow> login = &p.program.window(WindowName::LoginWindow);
        login->textBox("txtPassword").setText("not the word");
        bool aliveAfterBox = false;
        // Called for each message. The "Lets See" box blocks in its own loop; any later message
        // notes whether the login window object still exists.
        p.program.messages.onShow = [&](const Message& message) {
            if (message.title == "Lets See") {
                QEventLoop box;
                // Fires inside box.exec. The quit is queued, so the loop handles what close posts
                // before it returns.
                QTimer::singleShot(0, login, [&] {
                    login->close();
                    QMetaObject::invokeMethod(&box, &QEventLoop::quit, Qt::QueuedConnection);
                });
                box.exec();
            } else {
                aliveAfterBox = !login.isNull();
            }
        };
        p.click(WindowName::LoginWindow, "cmdOK");
        // The close has unloaded the window while its click handler was still inside the box.
        QCOMPARE(p.program.registry.state(WindowName::LoginWindow),
                 WindowRegistry::State::NotLoaded);
        QVERIFY2(aliveAfterBox, "the window was deleted while its handler was still running");
        // The "Lets See" box and the invalid-password message that the handler shows after it.
        QCOMPARE(p.program.messages.messages.size(), 2);
        QCOMPARE(p.program.messages.messages[1].prompt, "Invalid Password, try again!");
        QVERIFY(!p.program.ended());
        // Delivers the pending deferred deletions, so the window goes only now, after its handler
        // has returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(login.isNull());
        p.program.event([&] { p.program.registry.End(); });
    }
};

QTEST_MAIN(BadInputTest)
#include "tst_badinput.moc"
