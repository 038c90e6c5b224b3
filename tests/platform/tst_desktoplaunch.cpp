/*
 * Exercises DesktopProgramLauncher against a fixture desktop written once into a temporary folder,
 * with programs on PATH, desktop entries, a MIME default and a user programs.conf. Each started
 * program writes a record file, and a test polls for that file before comparing its text. Failures
 * come back as LaunchFailure text and are compared line by line. Run with QOR_TEST_LAUNCH set, the
 * same binary is a one-shot launcher that aStartedEntryOutlivesTheLauncherAndLeavesNoZombie starts
 * as a separate process.
 */
#include "app/Services.h"
#include "platform/launcher/DesktopProgramLauncher.h"
#include "support/FixtureDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace qor;
using namespace qor::test;

namespace {

// One fixture desktop for the whole run: GLib reads the XDG folders once per process, so they are
// set, and every entry written, before anything asks GIO.
FixtureDesktop* desktop = nullptr;

// Returns the path of a file inside the fixture desktop, and is used to build expected arguments
// and messages. It needs desktop to be set, which main does before any test runs.
QString at(const QString& relative) {
    return desktop->at(relative);
}

// Writes every file the rows depend on, then puts the fixture's environment into this process.
// main calls it before QCoreApplication exists and before anything can ask GIO.
void makeFixtureDesktop() {
    // The record is written to a .tmp file and then renamed, so a test polling for out/sleeper
    // never reads a half-written pid pair. The 3 s sleep keeps its /proc entry alive while the
    // test looks at it.
    desktop->write(
        "bin/sleeper",
        QStringLiteral("#!/bin/sh\nexec >/dev/null 2>&1\necho $$ $PPID > '%1/sleeper.tmp'\n"
                       "mv '%1/sleeper.tmp' '%1/sleeper'\nsleep 3\n")
            .arg(at("out")));
    // On PATH, under the names the launch tables use.
    desktop->pathProgram("dialer", "path-dialer");
    // The name the PATH program records under differs from the command name, so a row can tell
    // which route started it. For example, "defrag /h" must record path-defrag with the argument
    // /h.
    desktop->pathProgram("defrag", "path-defrag");
    desktop->pathProgram("xfce4-session-logout", "logout");

    // The current desktop is QORTEST:XFCE, so OnlyShowIn=OTHER rules out a-calc even though its id
    // sorts first, and CALC.EXE must land on b-calc.
    desktop->entry("a-calc.desktop", "Utility;Calculator;", "OnlyShowIn=OTHER;\n");
    desktop->entry("b-calc.desktop", "Utility;Calculator;");
    // NotShowIn=QORTEST matches the first part of the current desktop, which passes over a-chat
    // for b-chat.
    desktop->entry("a-chat.desktop", "Network;InstantMessaging;", "NotShowIn=QORTEST;\n");
    desktop->entry("b-chat.desktop", "Network;InstantMessaging;");
    desktop->entry("a-editor.desktop", "Utility;TextEditor;");
    // Its only category is Office, so only the text/plain default in mimeapps.list makes it win
    // notepad.exe over a-editor, which does carry TextEditor.
    desktop->entry("z-editor.desktop", "Office;", "MimeType=text/plain;\n", "%F");
    // a-, b- and c-paint are each excluded for a different reason (Hidden, NoDisplay, a TryExec
    // that does not exist), leaving d-paint for pbrush.
    desktop->entry("a-paint.desktop", "Graphics;RasterGraphics;", "Hidden=true\n");
    desktop->entry("b-paint.desktop", "Graphics;RasterGraphics;", "NoDisplay=true\n");
    desktop->entry("c-paint.desktop", "Graphics;RasterGraphics;", "TryExec=/nonexistent/paint\n");
    desktop->entry("d-paint.desktop", "Graphics;RasterGraphics;");
    // The "field codes filled" row expects %U as the home folder, then %c as the name, %k as this
    // entry's file path and %i as --icon folder, one per record line.
    desktop->entry("files.desktop", "System;FileManager;", "Icon=folder\n", "%U %c %k %i");
    // With no Icon and no files given, %f, %U and %i all expand to nothing, so the record is
    // empty.
    desktop->entry("player.desktop", "AudioVideo;Player;Video;", {}, "%f %U %i");
    desktop->entry("disks.desktop", "System;Filesystem;");
    desktop->write("data/applications/sleeper.desktop",
                   QStringLiteral("[Desktop Entry]\nType=Application\nName=Sleeper\nExec=%1\n")
                       .arg(at("bin/sleeper")));
    // Writes its process id, session and blocked and ignored signals to out/<name>. The shell
    // reads its own signal state with a builtin, before it starts any other process: dash blocks
    // every signal while it forks, and a grep reading the shell's status meanwhile saw that.
    desktop->write("bin/state",
                   QStringLiteral("#!/bin/sh\nwhile read -r key value; do\n"
                                  "    case $key in SigBlk:) blocked=$value ;; "
                                  "SigIgn:) ignored=$value ;; esac\n"
                                  "done < /proc/$$/status\n"
                                  "set -- \"$1\" $(cut -d' ' -f6 /proc/$$/stat)\n"
                                  "{ echo \"pid=$$\"; echo \"session=$2\"; "
                                  "echo \"SigBlk=$blocked\"; echo \"SigIgn=$ignored\"; } "
                                  "> '%1/'\"$1.tmp\"\n"
                                  "mv '%1/'\"$1.tmp\" '%1/'\"$1\"\n")
                       .arg(at("out")));
    // Both state routes run the same script and differ only in the record name, so their records
    // can be compared alike.
    desktop->write("bin/state-on-path",
                   QStringLiteral("#!/bin/sh\nexec '%1' state-on-path\n").arg(at("bin/state")));
    desktop->write("data/applications/state.desktop",
                   QStringLiteral("[Desktop Entry]\nType=Application\nName=State\nExec=%1 "
                                  "state-of-entry\n")
                       .arg(at("bin/state")));
    // This is the text/plain default that the notepad.exe row checks.
    desktop->write("config/mimeapps.list", "[Default Applications]\ntext/plain=z-editor.desktop\n");
    // Each key serves one row: Dialer overrides the PATH dialer, even though the command line is
    // written in lower case. scandskw names an entry id, and appwiz.cpl names an id that is not
    // installed. The unclosed quote of sysdm.cpl is the malformed line. sleeper and state-of-entry
    // start desktop entries.
    desktop->write("config/qor/programs.conf", "[Programs]\n"
                                               "Dialer=record user-dialer\n"
                                               "scandskw=disks.desktop\n"
                                               "appwiz.cpl=org.example.Missing.desktop\n"
                                               "sysdm.cpl='unclosed\n"
                                               "sleeper=sleeper.desktop\n"
                                               "state-of-entry=state.desktop\n");
    // A failed write stops the run here, before any row would fail for an unrelated reason.
    if (!desktop->failures().isEmpty())
        qFatal("cannot write %s", qPrintable(desktop->failures()));

    // QORTEST is the part NotShowIn matches, and XFCE is what selects xfce4-session-logout for the
    // log-out row.
    useInThisProcess(desktop->environment("QORTEST:XFCE"));
}

// Returns the failure text, or an empty string when the start succeeded, in which case the program
// really was started.
QString launchFailure(const QString& commandLine) {
    try {
        DesktopProgramLauncher().start(commandLine, ShowStyle::Normal);
    } catch (const LaunchFailure& failure) {
        return failure.text();
    }
    return {};
}

// Looks in this process's memory maps for libgio, which shows whether the launcher has loaded GIO
// yet.
bool gioLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libgio-2.0.so");
}

} // namespace

class DesktopLaunchTest : public QObject {
    Q_OBJECT
private slots:
    // GIO costs every start its loading; only a look at the desktop's applications loads it.
    void gioIsLoadedByTheFirstLookAtTheDesktop() {
        // This works only while no earlier slot has looked at desktop applications, so it relies
        // on running first in declaration order.
        QVERIFY(!gioLoaded());
        DesktopProgramLauncher().start("defrag /h", ShowStyle::Normal);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop->recordFile("path-defrag")), 10000);
        QVERIFY2(!gioLoaded(), "a program found on PATH loaded GIO");
        // Only a desktop lookup can resolve CALC.EXE, so GIO must be loaded after this start.
        DesktopProgramLauncher().start("C:\\WINDOWS\\CALC.EXE", ShowStyle::Normal);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop->recordFile("b-calc")), 10000);
        QVERIFY(gioLoaded());
    }

    void startsTheProgramForTheCommandLine_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("record");
        // The expected record text: the arguments the program received, one per line, so "/h\n"
        // means the single argument /h.
        QTest::addColumn<QString>("arguments");
        QTest::newRow("category, OnlyShowIn another desktop passed over") << "C:\\WINDOWS\\CALC.EXE"
                                                                          << "b-calc"
                                                                          << "";
        QTest::newRow("category, NotShowIn this desktop passed over") << "C:\\WINDOWS\\winpopup.exe"
                                                                      << "b-chat"
                                                                      << "";
        QTest::newRow("MIME default beats a category match") << "notepad.exe"
                                                             << "z-editor"
                                                             << "";
        QTest::newRow("Hidden, NoDisplay and missing TryExec skipped") << "pbrush"
                                                                       << "d-paint"
                                                                       << "";
        QTest::newRow("field codes filled")
            << "explorer"
            << "files"
            << QStringLiteral("%1\nFixture files\n%2\n--icon\nfolder\n")
                   .arg(QDir::homePath(), at("data/applications/files.desktop"));
        QTest::newRow("field codes dropped") << "mplayer"
                                             << "player"
                                             << "";
        QTest::newRow("user's command line beats PATH") << "dialer"
                                                        << "user-dialer"
                                                        << "";
        QTest::newRow("user's desktop entry") << "scandskw"
                                              << "disks"
                                              << "";
        QTest::newRow("PATH beats the desktop") << "defrag /h"
                                                << "path-defrag"
                                                << "/h\n";
        QTest::newRow("log-out dialog of this desktop") << "Rundll32.exe user,exitwindows"
                                                        << "logout"
                                                        << "";
    }
    void startsTheProgramForTheCommandLine() {
        QFETCH(QString, commandLine);
        QFETCH(QString, record);
        QFETCH(QString, arguments);
        // Removes a record left by an earlier row so the wait below sees only this start's file.
        QFile::remove(desktop->recordFile(record));
        DesktopProgramLauncher().start(commandLine, ShowStyle::Normal);
        // Starting is asynchronous, so the test polls for up to 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop->recordFile(record)), 10000);
        QCOMPARE(desktop->record(record), arguments);
    }

    void startedProgramsBeginAlikeByEitherRoute_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("record");
        QTest::newRow("from PATH") << "state-on-path"
                                   << "state-on-path";
        QTest::newRow("from a desktop entry") << "state-of-entry"
                                              << "state-of-entry";
    }
    // A started program has a session of its own (a Ctrl+C in QOR's terminal is not for it), no
    // signal blocked and none ignored of those QOR handles, whatever QOR blocks and ignores.
    void startedProgramsBeginAlikeByEitherRoute() {
        QFETCH(QString, commandLine);
        QFETCH(QString, record);
        // SIGUSR1 is blocked and three signals are ignored only around start, so a child that
        // inherits them unchanged fails the checks below.
        sigset_t blocked, before;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        sigprocmask(SIG_BLOCK, &blocked, &before);
        const auto ignored = {SIGPIPE, SIGHUP, SIGINT};
        for (int signalNumber : ignored)
            std::signal(signalNumber, SIG_IGN);
        QFile::remove(desktop->recordFile(record));
        DesktopProgramLauncher().start(commandLine, ShowStyle::Normal);
        // Restored straight after start, so the wait and later slots run with this process's
        // earlier mask and handlers.
        sigprocmask(SIG_SETMASK, &before, nullptr);
        for (int signalNumber : ignored)
            std::signal(signalNumber, SIG_DFL);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop->recordFile(record)), 10000);
        QHash<QString, QString> state;
        // Each record line is key=value, split at the first '='.
        for (const QString& line : desktop->record(record).split('\n', Qt::SkipEmptyParts))
            state.insert(line.section('=', 0, 0), line.section('=', 1));
        QVERIFY2(!state.value("pid").isEmpty(), qPrintable(desktop->record(record)));
        // A session id equal to the pid means the started program leads a session of its own.
        QCOMPARE(state.value("session"), state.value("pid"));
        // SigBlk is a hex mask, and any set bit is a blocked signal.
        const qulonglong blockedThere = state.value("SigBlk").toULongLong(nullptr, 16);
        QCOMPARE(blockedThere, 0ULL);
        const qulonglong ignoredNow = state.value("SigIgn").toULongLong(nullptr, 16);
        // Signal n is bit n-1 of SigIgn. For example, SIGINT (2) is bit 1, mask 0x2.
        for (int signalNumber : ignored)
            QVERIFY2(!(ignoredNow & (1ULL << (signalNumber - 1))),
                     qPrintable(QStringLiteral("signal %1 is ignored").arg(signalNumber)));
    }

    void nothingFoundSaysWhatWasLookedFor_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("lines");
        // %1 is filled with the programs.conf key the user would set for this command line.
        const QString set = "To choose a program, set %1 in the [Programs] group of " +
                            at("config/qor/programs.conf") +
                            " to a desktop entry id or a command line.";
        QTest::newRow("purpose with no application")
            << "control"
            << QStringList{"File not found: control",
                           "No system settings application is installed: QOR looked on PATH, for "
                           "an application of categories Settings and DesktopSettings, for an "
                           "application of category Settings, for an application matching a "
                           "search for \"control panel\", \"control center\", \"system "
                           "settings\" or \"settings manager\".",
                           set.arg("control")};
        QTest::newRow("user's entry id not installed")
            << "rundll32.exe shell32.dll,Control_RunDLL appwiz.cpl,,1"
            << QStringList{"File not found: rundll32.exe",
                           "No software manager is installed: QOR looked on PATH, for an "
                           "application of category PackageManager, for an application matching "
                           "a search for \"package manager\" or \"software\".",
                           set.arg("appwiz.cpl"),
                           at("config/qor/programs.conf") +
                               ", [Programs] appwiz.cpl: no installed application has the "
                               "desktop entry id org.example.Missing.desktop"};
        QTest::newRow("unknown program") << "qor-no-such-program --flag"
                                         << QStringList{"File not found: qor-no-such-program",
                                                        "It is not on PATH, and QOR knows no "
                                                        "desktop application for it.",
                                                        set.arg("qor-no-such-program")};
        // An empty command line gives only the first line, with no search or programs.conf hint.
        QTest::newRow("empty command line") << "" << QStringList{"File not found: "};
    }
    void nothingFoundSaysWhatWasLookedFor() {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, lines);
        QCOMPARE(launchFailure(commandLine).split('\n'), lines);
    }

    // The sysdm.cpl line with its unclosed quote must be reported with file and key. The dialer
    // start that follows shows the other lines of the same file are still used.
    void aMalformedEntryIsNamedAndTheRestStillWorks() {
        const QStringList lines =
            launchFailure("rundll32.exe shell32.dll,Control_RunDLL sysdm.cpl @1").split('\n');
        QCOMPARE(lines.first(), QString("File not found: rundll32.exe"));
        QVERIFY2(
            lines.last().startsWith(at("config/qor/programs.conf") + ", [Programs] sysdm.cpl: "),
            qPrintable(lines.last()));
        QFile::remove(desktop->recordFile("user-dialer"));
        DesktopProgramLauncher().start("dialer", ShowStyle::Normal);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop->recordFile("user-dialer")), 10000);
    }

    // A launcher process that starts a desktop entry and ends at once: the program goes on
    // without it. A program that this process starts is its child, collected once it ends.
    void aStartedEntryOutlivesTheLauncherAndLeavesNoZombie() {
        // Runs this binary as a separate launcher with QOR_TEST_LAUNCH=sleeper; main then starts
        // sleeper and returns 0 at once.
        QProcess launcher;
        launcher.setProcessEnvironment([] {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QOR_TEST_LAUNCH", "sleeper");
            return environment;
        }());
        launcher.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(launcher.waitForFinished(10000));
        QCOMPARE(launcher.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop->recordFile("sleeper")), 10000);
        const QStringList ids = desktop->record("sleeper").split(' ');
        const QString pid = ids.first();
        // The sleeper is still running after its launcher has ended, and its parent is not this
        // test process.
        QVERIFY(QFile::exists("/proc/" + pid));
        QVERIFY(ids.last().toLongLong() != ::getpid());

        QFile::remove(desktop->recordFile("sleeper"));
        DesktopProgramLauncher().start("sleeper", ShowStyle::Normal);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(desktop->recordFile("sleeper")), 10000);
        const QStringList own = desktop->record("sleeper").split(' ');
        const QString ownPid = own.first();
        // Started by GIO's launch helper, which execs the program in the process it runs in.
        QCOMPARE(own.last().toLongLong(), qint64(::getpid()));
        // Once it has ended its /proc entry goes; a zombie of this process would keep it.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists("/proc/" + ownPid), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists("/proc/" + pid), 10000);
    }
};

// Run with QOR_TEST_LAUNCH set, the program is a launcher that starts that command line in the
// inherited fixture desktop and ends at once.
int main(int argc, char** argv) {
    // Launch-only mode writes no fixture. It uses the environment inherited from the test process
    // that started it.
    const QByteArray launchOnly = qgetenv("QOR_TEST_LAUNCH");
    if (!launchOnly.isEmpty()) {
        QCoreApplication application(argc, argv);
        DesktopProgramLauncher().start(QString::fromLocal8Bit(launchOnly), ShowStyle::Normal);
        return 0;
    }
    // The temporary folder is declared first, so it outlives the fixture and the test and is
    // removed only when main returns.
    QTemporaryDir folder;
    FixtureDesktop fixture(folder.path());
    desktop = &fixture;
    makeFixtureDesktop();
    QCoreApplication application(argc, argv);
    DesktopLaunchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktoplaunch.moc"
