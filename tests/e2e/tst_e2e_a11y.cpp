/*
 * Runs end-to-end accessibility tests. The test case starts a private D-Bus session and an AT-SPI
 * bus once, then runs qor with Qt's accessibility bridge forced on and reads its tree through a
 * Python script that prints JSON. The tests check roles, names, labelled-by relations, pressing a
 * button through AT-SPI, and that the masked field shows nothing of its text. The helpers walk the
 * JSON's nested "children" arrays; each test ends qor with SIGTERM, and cleanupTestCase stops the
 * bus launcher and the session bus.
 */
#include "support/HiddenPath.h"
#include "support/OdbcConfiguration.h"
#include "support/WindowPlaces.h"
#include "support/X11Session.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <sys/types.h>

using namespace qor;
using namespace qor::test;

namespace {

// QOR_SOURCE_DIR must be a string literal, since it is joined to the path by literal
// concatenation.
const QString treeScript = QStringLiteral(QOR_SOURCE_DIR "/tests/e2e/a11y_tree.py");
const QString python = QStringLiteral("/usr/bin/python3");
const QString busLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
// Kept exactly as the label reads: both the label and the masked field are expected to carry this
// name.
const QString textOneName = QStringLiteral("$ecret 0ptions Enter Pase Here");

QJsonArray childrenOf(const QJsonObject& node) {
    return node.value("children").toArray();
}

// Depth first, each node before its children.
void visit(const QJsonObject& node, const std::function<void(const QJsonObject&)>& f) {
    f(node);
    for (const QJsonValue child : childrenOf(node))
        visit(child.toObject(), f);
}

QList<QJsonObject> nodesWithRole(const QJsonObject& root, const QString& role) {
    QList<QJsonObject> found;
    visit(root, [&](const QJsonObject& node) {
        if (node.value("role").toString() == role)
            found << node;
    });
    return found;
}

QStringList namesOf(const QList<QJsonObject>& nodes) {
    QStringList names;
    for (const QJsonObject& node : nodes)
        names << node.value("name").toString();
    return names;
}

// Keeps the first match in that order; an empty object means no node has the name.
QJsonObject nodeNamed(const QJsonObject& root, const QString& name) {
    QJsonObject found;
    visit(root, [&](const QJsonObject& node) {
        if (found.isEmpty() && node.value("name").toString() == name)
            found = node;
    });
    return found;
}

// Looks only at the application's direct children, its top-level windows; unlike nodeNamed, it
// does not descend.
QJsonObject windowNamed(const QJsonObject& application, const QString& name) {
    for (const QJsonValue child : childrenOf(application))
        if (child.toObject().value("name").toString() == name)
            return child.toObject();
    return {};
}

} // namespace

// Reads the running program through Qt's accessibility bridge as a screen reader would: a private
// D-Bus session with the AT-SPI bus, and pyatspi walking the tree of the program's process.
class AccessibilityEndToEnd : public QObject {
    Q_OBJECT

    qint64 sessionBusPid = 0;
    // The AT-SPI bus launcher, owned by the test case from initTestCase to cleanupTestCase.
    QProcess atSpiBus;

    // The program's accessibility tree once `window` is in it (an empty object otherwise).
    QJsonObject treeWith(const QorProcess& qor, const QString& window) {
        QJsonObject tree;
        // Each attempt runs a full dump (up to 30 s); output that is not JSON gives an empty
        // object and a retry. The 20 s deadline is checked between attempts, so one slow dump can
        // stretch it.
        const bool found = QTest::qWaitFor(
            [&] {
                const QString json =
                    run(python, {treeScript, "dump", QString::number(qor.pid())}, 30000);
                tree = QJsonDocument::fromJson(json.toUtf8()).object();
                return !windowNamed(tree, window).isEmpty();
            },
            20000);
        // A timed-out wait yields an empty object, which callers catch with isEmpty or size.
        return found ? tree : QJsonObject{};
    }

    static QProcessEnvironment programEnvironment() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // This forces Qt's AT-SPI bridge on although no desktop asked for it.
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        return environment;
    }

private slots:
    void initTestCase() {
        // Missing tools skip the tests rather than fail them; empty output from "command -v" means
        // dbus-launch was not found.
        if (!QFileInfo::exists(busLauncher) ||
            run("sh", {"-c", "command -v dbus-launch"}).isEmpty())
            QSKIP(
                "the AT-SPI bus launcher or dbus-launch is not installed (at-spi2-core, dbus-x11)");
        if (run(python, {"-c", "import pyatspi; print('ok')"}) != "ok")
            QSKIP("pyatspi is not installed (python3-pyatspi)");

        // dbus-launch prints NAME=value lines; the bus address and the daemon's pid are taken from
        // them.
        const QString launched = run("dbus-launch", {});
        const QString address =
            QRegularExpression("DBUS_SESSION_BUS_ADDRESS=(\\S+)").match(launched).captured(1);
        sessionBusPid = QRegularExpression("DBUS_SESSION_BUS_PID=(\\d+)")
                            .match(launched)
                            .captured(1)
                            .toLongLong();
        // Both are needed: the address so the processes can join the bus, the pid so
        // cleanupTestCase can stop it.
        QVERIFY2(!address.isEmpty() && sessionBusPid > 0, qPrintable(launched));
        // Every process started from here on (the bus launcher, qor, pyatspi) uses this session.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

        // The launcher only has to start here; the bus counts as up once GetAddress answers with a
        // unix: address, polled for up to 10 s.
        atSpiBus.start(busLauncher, {"--launch-immediately"});
        QVERIFY(atSpiBus.waitForStarted(5000));
        QString busAddress;
        const bool up = QTest::qWaitFor(
            [&] {
                busAddress = run("dbus-send", {"--session", "--print-reply", "--dest=org.a11y.Bus",
                                               "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
                return busAddress.contains("unix:");
            },
            10000);
        QVERIFY2(up, "the AT-SPI bus did not come up");
    }

    void cleanupTestCase() {
        // Terminate first, then kill if the launcher outlives 5 s.
        if (atSpiBus.state() != QProcess::NotRunning) {
            atSpiBus.terminate();
            if (!atSpiBus.waitForFinished(5000))
                atSpiBus.kill();
        }
        // The session daemon is no child of this process, so it is stopped by its pid.
        if (sessionBusPid > 0)
            ::kill(pid_t(sessionBusPid), SIGTERM);
    }

    void mainAndToolsWindowsAreReadableAndAButtonPressesThroughIt() {
        QorProcess qor(programEnvironment());
        QVERIFY2(qor.startToMainWindow(), qPrintable(qor.startFailure()));

        // Waiting for the main window in the tree also waits for the bridge to register qor.
        const QJsonObject tree = treeWith(qor, mainTitle);
        const QJsonObject main = windowNamed(tree, mainTitle);
        QVERIFY2(!main.isEmpty(), "the main window is not in the accessibility tree");
        QCOMPARE(main.value("role").toString(), QStringLiteral("frame"));
        const QStringList mainButtons = namesOf(nodesWithRole(main, "push button"));
        // Each caption must be among the names of the push buttons.
        for (const char* caption : {"Calculator", "NEXT PAGE", "About", "SPLASH SCREEN",
                                    "Click here To Close My Proggy", "Freaky~ Hypo~"})
            QVERIFY2(mainButtons.contains(caption), qPrintable(mainButtons.join(" | ")));
        QVERIFY2(!nodeNamed(main, "Vorpex logo").isEmpty(), "the logo picture has no name");

        // The script presses the button through its AT-SPI action and prints "pressed" once it
        // has.
        const QString pressed =
            run(python, {treeScript, "press", QString::number(qor.pid()), mainTitle, "NEXT PAGE"},
                30000);
        QCOMPARE(pressed, QStringLiteral("pressed"));
        QVERIFY2(qor.waitForWindow(toolsTitle), "the tools window did not appear");

        const QJsonObject toolsTree = treeWith(qor, toolsTitle);
        const QJsonObject tools = windowNamed(toolsTree, toolsTitle);
        QVERIFY2(!tools.isEmpty(), "the tools window is not in the accessibility tree");
        const QStringList toolsButtons = namesOf(nodesWithRole(tools, "push button"));
        for (const char* caption : {"Control Panel", "Paint", "Splash Screen"})
            QVERIFY2(toolsButtons.contains(caption), qPrintable(toolsButtons.join(" | ")));
        QVERIFY2(namesOf(nodesWithRole(tools, "label")).contains(textOneName),
                 qPrintable(namesOf(nodesWithRole(tools, "label")).join(" | ")));

        // Text1 holds "Text1" behind its mask: it is named by its label and tells nothing of it.
        const QList<QJsonObject> passwords = nodesWithRole(tools, "password text");
        // Exactly one masked field is expected in the tools window.
        QCOMPARE(passwords.size(), 1);
        const QJsonObject field = passwords.first();
        QCOMPARE(field.value("name").toString(), textOneName);
        // The labelled-by list must hold the label's name and nothing else.
        QCOMPARE(field.value("labelled_by").toArray(), QJsonArray{textOneName});
        QVERIFY2(!field.value("text").toString().contains("Text1"),
                 qPrintable(field.value("text").toString()));
        // Checks the node's whole JSON, so no attribute carries the hidden text.
        QVERIFY2(!QJsonDocument(field).toJson().contains("Text1"),
                 QJsonDocument(field).toJson().constData());

        qor.signal(SIGTERM);
        QVERIFY(qor.waitForExit(30000));
    }

    void dataSourceDialogListsItsItems() {
        QTemporaryDir odbc;
        QVERIFY(odbc.isValid());
        QProcessEnvironment environment = programEnvironment();
        // An empty answer means the ODBC configuration was written into the environment; otherwise
        // it names what is unusable.
        const QString unusable =
            useOdbcConfiguration(odbc.path(), sampleDataSources(), environment);
        QVERIFY2(unusable.isEmpty(), qPrintable(unusable));

        QorProcess qor(environment);
        QVERIFY2(qor.startToMainWindow(), qPrintable(qor.startFailure()));
        // Only waits for the main window to be readable before pressing through it.
        QVERIFY(treeWith(qor, mainTitle).size() > 0);
        QCOMPARE(run(python,
                     {treeScript, "press", QString::number(qor.pid()), mainTitle, "NEXT PAGE"},
                     30000),
                 QStringLiteral("pressed"));

        // An empty answer means the dialog was asked for; the window check follows.
        const QString failed = openDataSourceDialogFromTools(qor);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY2(qor.waitForWindow(dataSourceTitle), "the data source dialog did not appear");

        const QJsonObject tree = treeWith(qor, dataSourceTitle);
        const QJsonObject dialog = windowNamed(tree, dataSourceTitle);
        QVERIFY2(!dialog.isEmpty(), "the data source dialog is not in the accessibility tree");
        const QStringList buttons = namesOf(nodesWithRole(dialog, "push button"));
        QVERIFY2(buttons.contains("OK") && buttons.contains("Cancel"),
                 qPrintable(buttons.join(" | ")));

        // On Linux Qt names a list by its current item; its label names it through the "labelled
        // by" relation (beside the frame around it), and text boxes carry both.
        const QList<QJsonObject> combos = nodesWithRole(dialog, "combo box");
        QCOMPARE(combos.size(), 2);
        // The two combo boxes are checked in tree order: DSN, then Driver.
        QVERIFY(combos[0].value("labelled_by").toArray().contains("DSN:"));
        QVERIFY(combos[1].value("labelled_by").toArray().contains("Driver:"));
        // "(None)" comes first, then the sample data sources in order.
        QCOMPARE(namesOf(nodesWithRole(combos[0], "list item")),
                 (QStringList{"(None)", "Archive", "Payroll", "Stock"}));
        QCOMPARE(namesOf(nodesWithRole(combos[1], "list item")),
                 (QStringList{"PostgreSQL Unicode", "SQLite3"}));
        // Plain and masked fields are both gathered; their names are sorted before the comparison,
        // since the two lists are simply joined.
        const QList<QJsonObject> fields =
            nodesWithRole(dialog, "text") + nodesWithRole(dialog, "password text");
        QStringList fieldNames;
        for (const QJsonObject& field : fields) {
            fieldNames << field.value("name").toString();
            // Each field's labelled-by list must hold its own name.
            QVERIFY2(field.value("labelled_by").toArray().contains(field.value("name")),
                     QJsonDocument(field).toJson().constData());
        }
        fieldNames.sort();
        QCOMPARE(fieldNames, (QStringList{"Database:", "Password:", "Server:", "UID:"}));

        qor.signal(SIGTERM);
        QVERIFY(qor.waitForExit(30000));
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication: the test opens no window of its own, only qor
// does.
QTEST_GUILESS_MAIN(AccessibilityEndToEnd)
#include "tst_e2e_a11y.moc"
