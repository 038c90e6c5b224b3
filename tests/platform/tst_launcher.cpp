/*
 * Tests DesktopProgramLauncher and QtKeystrokeService against real processes and widgets.
 * initTestCase writes small shell scripts into a temporary bin folder, puts it first on PATH and
 * points the XDG variables at an empty folder, so a command line can only resolve through PATH;
 * the scripts report back through marker files that the tests poll. cleanup deletes leftover
 * top-level widgets after each test, and cleanupTestCase stops the sleeper if it wrote its pid.
 * The keystroke tests check that keys arrive later, from the event loop, at whatever widget has
 * focus then, and that a malformed key string throws and sends nothing.
 */
#include "app/Services.h"
#include "platform/QtKeystrokeService.h"
#include "platform/launcher/DesktopProgramLauncher.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <csignal>

using namespace qor;
using namespace qor::test;

class LauncherTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(bin_.isValid());
        const QString dir = bin_.path();
        // The arguments are written to a side file and then renamed, so the test never reads a
        // half-written list.
        writeScript("notepad", QStringLiteral("printf '%s\\n' \"$@\" > '%1/args.tmp'\n"
                                              "mv '%1/args.tmp' '%1/args'\n")
                                   .arg(dir));
        // The sleeper lets go of the test's output at once: a test runner waits until every
        // holder of that pipe has closed it.
        writeScript("sleeper", QStringLiteral("exec >/dev/null 2>&1\n"
                                              "echo $$ > '%1/sleeper.started'\n"
                                              "sleep 5\n"
                                              "touch '%1/sleeper.finished' 2>/dev/null\n")
                                   .arg(dir));
        // The interpreter path does not exist, so the file is found on PATH but cannot be
        // executed; the "found but cannot start" row relies on this.
        writeScript("broken", QString(), "#!/nonexistent/interpreter");
        writeScript("quick", QStringLiteral("echo $$ > '%1/quick.pid.tmp'\n"
                                            "mv '%1/quick.pid.tmp' '%1/quick.pid'\n")
                                 .arg(dir));
        // Prepended, so these scripts are found before any program of the same name elsewhere on
        // PATH.
        qputenv("PATH", (dir + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
        // No desktop applications and no programs.conf: only PATH can yield a program.
        for (const char* variable :
             {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            qputenv(variable, bin_.filePath("empty").toLocal8Bit());
    }

    void cleanupTestCase() {
        QFile started(bin_.filePath("sleeper.started"));
        if (started.open(QIODevice::ReadOnly)) {
            // toInt gives 0 for an empty or unreadable file; the check below keeps kill(0, ...)
            // from signalling the whole process group.
            const pid_t pid = started.readAll().trimmed().toInt();
            if (pid > 0)
                ::kill(pid, SIGTERM);
        }
    }

    // showFocusedField creates parentless fields; without this they would stay open into the next
    // test.
    void cleanup() { qDeleteAll(QApplication::topLevelWidgets()); }

    void startsProgramFoundOnPathWithItsArguments() {
        DesktopProgramLauncher launcher;
        // notepad.exe reaches the notepad script, which is given two arguments, a and b c, the
        // quotes keeping the space inside one argument.
        launcher.start("notepad.exe a \"b c\"", ShowStyle::Minimized);
        QTRY_VERIFY(QFile::exists(bin_.filePath("args")));
        QFile args(bin_.filePath("args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        // printf writes each argument on its own line, so a and "b c" become a\nb c\n.
        QCOMPARE(args.readAll(), QByteArray("a\nb c\n"));
        QCOMPARE(launcher.lastShowStyle(), ShowStyle::Minimized);
    }

    void anEndedProgramLeavesNoZombie() {
        DesktopProgramLauncher launcher;
        launcher.start("quick", ShowStyle::Normal);
        QTRY_VERIFY(QFile::exists(bin_.filePath("quick.pid")));
        QFile pidFile(bin_.filePath("quick.pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QString pid = QString::fromLatin1(pidFile.readAll()).trimmed();
        QVERIFY(!pid.isEmpty());
        // Once the program has ended, the event loop collects it: a zombie would keep its
        // /proc entry until this process ends.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists("/proc/" + pid), 10000);
    }

    void returnsWithoutWaitingForTheProgram() {
        DesktopProgramLauncher launcher;
        launcher.start("sleeper", ShowStyle::Normal);
        // Had start waited for the program, its end marker would already be there.
        QVERIFY(!QFile::exists(bin_.filePath("sleeper.finished")));
        // Once the script has surely started, it is still within its five-second sleep, so the end
        // marker must still be missing.
        QTRY_VERIFY(QFile::exists(bin_.filePath("sleeper.started")));
        QVERIFY(!QFile::exists(bin_.filePath("sleeper.finished")));
    }

    // The first line names the program; what was looked for follows.
    void failsToLaunch_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing program") << "qor-no-such-program --flag"
                                         << "File not found: qor-no-such-program";
        QTest::newRow("windows path") << "C:\\WINDOWS\\CALC.EXE"
                                      << "File not found: C:\\WINDOWS\\CALC.EXE";
        QTest::newRow("missing path") << "/nonexistent/notepad x"
                                      << "File not found: /nonexistent/notepad";
        // An empty command line still yields the prefix, ending in the colon and space.
        QTest::newRow("empty command line") << ""
                                            << "File not found: ";
        QTest::newRow("found but cannot start") << "broken.EXE"
                                                << "Cannot start: broken.EXE";
    }
    void failsToLaunch() {
        QFETCH(QString, commandLine);
        QFETCH(QString, message);
        DesktopProgramLauncher launcher;
        try {
            launcher.start(commandLine, ShowStyle::Normal);
            QFAIL("no launch failure");
        } catch (const LaunchFailure& failure) {
            // section(u'\n', 0, 0) keeps the text up to the first newline, or all of it when there
            // is none.
            QCOMPARE(failure.text().section(u'\n', 0, 0), message);
        }
    }

    void keysSelectTheWholeTextAfterTheHandlerReturns() {
        QLineEdit* field = showFocusedField("secret");
        QtKeystrokeService keystrokes;
        keystrokes.send("{Home}+{End}");
        QCOMPARE(field->selectedText(), QString());
        // A QLineEdit built with text puts its cursor at the end: 6, the length of secret, and
        // send has not moved it yet.
        QCOMPARE(field->cursorPosition(), 6);
        QTRY_COMPARE(field->selectedText(), QString("secret"));
        // With the whole text selected, typing x replaces it.
        QTest::keyClick(field, Qt::Key_X);
        QCOMPARE(field->text(), QString("x"));
    }

    void keysGoToTheWidgetFocusedAtDelivery() {
        QWidget window;
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QtKeystrokeService keystrokes;
        // Delivered after focus moves: a, then Shift+b gives aB, Left steps before B, Backspace
        // deletes a, leaving B in the second field.
        keystrokes.send("a+b{Left}{Backspace}");
        second->setFocus();
        QTRY_COMPARE(second->text(), QString("B"));
        QCOMPARE(first->text(), QString());
    }

    void malformedKeysFailAtTheCallAndSendNothing() {
        QLineEdit* field = showFocusedField("secret");
        QtKeystrokeService keystrokes;
        QVERIFY_THROWS_EXCEPTION(Failure, keystrokes.send("ab{Hom}"));
        // Keys are delivered in order, so once "z" has arrived anything queued before it has too.
        keystrokes.send("z");
        // Had ab been sent before the failure, the field would read secretabz.
        QTRY_COMPARE(field->text(), QString("secretz"));
    }

private:
    void writeScript(const QString& name, const QString& body,
                     const QString& interpreter = QStringLiteral("#!/bin/sh")) {
        // A failing QVERIFY here only returns from this helper; the calling test goes on.
        QVERIFY(writeExecutable(bin_.filePath(name), interpreter + u'\n' + body));
    }

    QLineEdit* showFocusedField(const QString& text) {
        auto* field = new QLineEdit(text);
        field->show();
        // QVERIFY returns void, so it runs inside a lambda within this function, which returns a
        // pointer.
        [&] { QVERIFY(QTest::qWaitForWindowActive(field)); }();
        field->setFocus();
        return field;
    }

    // Removed with every script and marker file when the test object is destroyed.
    QTemporaryDir bin_;
};

QTEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
