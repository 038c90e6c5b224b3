/*
 * Tests parseStartOptions, which reads the process arguments into an action, a text to print, and
 * the platform and display names taken from Qt's own options. Each row gets a program path
 * prepended as the first argument before parsing. The text is checked only by containment, so a
 * row can name a fragment such as the usage line or the version line.
 */
#include "program/StartOptions.h"

#include <QTest>

using namespace qor;
using Action = StartOptions::Action;

// Registered so QTest can hold the Action enum in a data column.
Q_DECLARE_METATYPE(qor::StartOptions::Action)

class StartOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("textContains");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("displayName");

        // With no arguments, the action is Run and the platform and display are empty; an empty
        // expected fragment is contained in any text.
        QTest::newRow("no arguments") << QStringList{} << Action::Run << ""
                                      << ""
                                      << "";
        QTest::newRow("-h") << QStringList{"-h"} << Action::Help << "Usage: qor [options]\n"
                            << ""
                            << "";
        QTest::newRow("--help lists --version")
            << QStringList{"--help"} << Action::Help << "-v, --version"
            << ""
            << "";
        QTest::newRow("-v") << QStringList{"-v"} << Action::Version << "qor 1.5.0.0\n"
                            << ""
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << Action::Version << "qor 1.5.0.0\n"
                                   << ""
                                   << "";
        // Help is still given when a Qt option comes before it.
        QTest::newRow("help wins over a Qt option")
            << QStringList{"-platform", "xcb", "--help"} << Action::Help << "Usage:"
            << ""
            << "";
        QTest::newRow("unknown long option")
            << QStringList{"--frobnicate"} << Action::Error
            << "qor: Unknown option 'frobnicate'.\nUsage: qor [options]\n"
            << ""
            << "";
        QTest::newRow("unknown single-dash option")
            << QStringList{"-x"} << Action::Error << "Unknown option 'x'."
            << ""
            << "";
        // A positional argument is rejected, and the usage is appended to the message.
        QTest::newRow("an argument QOR does not take")
            << QStringList{"notes.txt"} << Action::Error
            << "unexpected argument 'notes.txt'.\nUsage: qor [options]\n"
            << ""
            << "";
        // A Qt option with no value is an error, not an empty platform.
        QTest::newRow("Qt option without its value")
            << QStringList{"-platform"} << Action::Error << "Usage: qor [options]"
            << ""
            << "";
        QTest::newRow("-platform") << QStringList{"-platform", "wayland"} << Action::Run << ""
                                   << "wayland"
                                   << "";
        // The value after -platform is kept whole, including the plugin options after the colon.
        QTest::newRow("-platform with options of its plugin")
            << QStringList{"-platform", "offscreen:configfile=/tmp/s.json"} << Action::Run << ""
            << "offscreen:configfile=/tmp/s.json"
            << "";
        QTest::newRow("-display") << QStringList{"-display", ":3"} << Action::Run << ""
                                  << ""
                                  << ":3";
        // Other Qt options, with their values, are accepted and leave the platform and display
        // empty, so those values are not mistaken for positional arguments.
        QTest::newRow("other Qt options")
            << QStringList{"-style", "fusion", "-reverse", "-session", "abc", "-name", "q"}
            << Action::Run << ""
            << ""
            << "";
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, textContains);
        QFETCH(QString, platform);
        QFETCH(QString, displayName);
        // The first element is the program path, as in argv, and is not parsed as an option.
        const StartOptions options = parseStartOptions(QStringList{"/usr/bin/qor"} + arguments);
        QCOMPARE(options.action, action);
        QVERIFY2(options.text.contains(textContains), qPrintable(options.text));
        QCOMPARE(options.platform, platform);
        QCOMPARE(options.displayName, displayName);
    }

    // The help text lists only qor's own options and none of Qt's.
    void helpHidesQtsOptions() {
        const QString help = parseStartOptions({"qor", "--help"}).text;
        QVERIFY(!help.contains("--platform"));
        QVERIFY(!help.contains("<executable_name>"));
    }
};

QTEST_GUILESS_MAIN(StartOptionsTest)
#include "tst_startoptions.moc"
