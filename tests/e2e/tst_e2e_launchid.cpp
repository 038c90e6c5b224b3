// GLib's headers (through DesktopEntries' launch) come first; this test reaches GIO only through
// the launcher.
#include "app/Services.h"
#include "platform/launcher/DesktopEntries.h"
#include "platform/launcher/StartupFeedback.h"
#include "support/FixtureDesktop.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace qor;
using namespace qor::test;

namespace {

// One fixture desktop for the whole run, written before anything asks GIO (GLib reads the XDG
// folders once per process), with a session bus of its own that starts its D-Bus services.
FixtureDesktop* desktop = nullptr;

// What QOR itself was started with: no program may get it.
const QByteArray ownStartupId = "qor-own-launch_TIME1";
const QByteArray ownToken = "qor-own-token";

void makeFixtureDesktop() {
    // Writes the two variables it was started with ("unset" for one it lacks) to out/<name>.
    desktop->write(
        "bin/ids",
        QStringLiteral("#!/bin/sh\nprintf 'DESKTOP_STARTUP_ID=%s\\nXDG_ACTIVATION_TOKEN=%s\\n'"
                       " \"${DESKTOP_STARTUP_ID-unset}\" \"${XDG_ACTIVATION_TOKEN-unset}\""
                       " > '%1/'\"$1.tmp\"\nmv '%1/'\"$1.tmp\" '%1/'\"$1\"\n")
            .arg(desktop->at("out")));
    for (const auto& [name, extra] :
         {std::pair<QString, QString>{"spawned", "StartupNotify=true\n"}, {"quiet", ""}})
        desktop->write("data/applications/" + name + ".desktop",
                       QStringLiteral("[Desktop Entry]\nType=Application\nName=Fixture %1\n"
                                      "Exec=%2 %1\n%3")
                           .arg(name, desktop->at("bin/ids"), extra));
    desktop->dbusApplication("org.qor.FixtureActivate", "StartupNotify=true\n");
    desktop->dbusApplication("org.qor.FixtureOpen",
                             "StartupNotify=true\nMimeType=inode/directory;\n");
    desktop->dbusApplication("org.qor.FixtureQuiet");
    if (!desktop->failures().isEmpty())
        qFatal("cannot write %s", qPrintable(desktop->failures()));
}

// A record's "key=value" lines; its first line, the method, under "".
QMap<QString, QString> readRecord(const QString& text) {
    QMap<QString, QString> values;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf('=');
        if (at < 0)
            values.insert({}, line);
        else
            values.insert(line.left(at), line.mid(at + 1));
    }
    return values;
}

} // namespace

// The launch's id as every program gets it, through QOR's launch context: a spawned program in
// DESKTOP_STARTUP_ID and XDG_ACTIVATION_TOKEN, a D-Bus-activated one in the platform data's
// desktop-startup-id and activation-token; a program whose entry does not ask, nowhere.
class LaunchIdEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // As if QOR itself had been started with launch feedback, after the X platform has
        // taken its own id out of the environment.
        qputenv("DESKTOP_STARTUP_ID", ownStartupId);
        qputenv("XDG_ACTIVATION_TOKEN", ownToken);
    }

    void theIdReachesEveryProgram_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("method"); // empty for a spawned program
        QTest::addColumn<bool>("getsId");
        const QString home = QUrl::fromLocalFile(QDir::homePath()).toString();
        QTest::newRow("spawned") << "spawned.desktop" << QStringList{} << "spawned"
                                 << "" << true;
        QTest::newRow("spawned, no StartupNotify") << "quiet.desktop" << QStringList{} << "quiet"
                                                   << "" << false;
        QTest::newRow("D-Bus, Activate")
            << "org.qor.FixtureActivate.desktop" << QStringList{} << "org.qor.FixtureActivate"
            << "Activate" << true;
        QTest::newRow("D-Bus, Open")
            << "org.qor.FixtureOpen.desktop" << QStringList{home} << "org.qor.FixtureOpen"
            << "Open" << true;
        QTest::newRow("D-Bus, no StartupNotify")
            << "org.qor.FixtureQuiet.desktop" << QStringList{} << "org.qor.FixtureQuiet"
            << "Activate" << false;
    }
    void theIdReachesEveryProgram() {
        QFETCH(QString, id);
        QFETCH(QStringList, uris);
        QFETCH(QString, record);
        QFETCH(QString, method);
        QFETCH(bool, getsId);
        // Each row its own user time, which the id ends in.
        const std::uint32_t userTime = 1000 + ++launches;
        desktopEntries::launch(id, uris, feedback, userTime);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop->recordFile(record)), 10000);
        QVERIFY2(!QFile::exists(desktop->recordFile("spawned-" + record)),
                 "the entry's program was run instead of its D-Bus activation");
        const QMap<QString, QString> values = readRecord(desktop->record(record));
        const bool spawned = method.isEmpty();
        const QString idKey = spawned ? "DESKTOP_STARTUP_ID" : "desktop-startup-id";
        const QString tokenKey = spawned ? "XDG_ACTIVATION_TOKEN" : "activation-token";
        if (!spawned) {
            QCOMPARE(values.value({}), method);
            QCOMPARE(values.value("uri"), uris.value(0)); // one URI at most
        }
        if (getsId) {
            const QString startupId = values.value(idKey);
            QVERIFY2(startupId.endsWith(QStringLiteral("_TIME%1").arg(userTime)),
                     qPrintable(idKey + '=' + startupId));
            QCOMPARE(values.value(tokenKey), startupId);
        } else if (spawned) {
            QCOMPARE(values.value(idKey), "unset");
            QCOMPARE(values.value(tokenKey), "unset");
        } else {
            QVERIFY2(!values.contains(idKey), qPrintable(values.value(idKey)));
            QVERIFY2(!values.contains(tokenKey), qPrintable(values.value(tokenKey)));
        }
    }

private:
    StartupFeedback feedback;
    int launches = 0;
};

int main(int argc, char** argv) {
    QTemporaryDir folder;
    FixtureDesktop fixture(folder.path());
    desktop = &fixture;
    makeFixtureDesktop();
    const FixtureSessionBus bus(fixture);
    if (bus.address().isEmpty())
        qFatal("the session bus did not start");
    useInThisProcess(fixture.environment("XFCE", bus.address()));
    // The launch feedback, and with it the id, needs the X platform.
    QGuiApplication application(argc, argv);
    LaunchIdEndToEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_launchid.moc"
