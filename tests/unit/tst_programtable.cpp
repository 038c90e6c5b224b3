/*
 * Tests the path from a command line to a program key, and from that key to its purpose in the
 * shipped table, along with the user's own program files. Command lines go through
 * splitCommandLine and then programKey. The key is looked up with PurposeTable::find, and describe
 * flattens the found Purpose into one string so a row can compare every field at once.
 * UserPrograms::read takes file paths in priority order, written into temporary folders, and
 * reports faults through problems() while keeping the sound entries.
 */
#include "platform/launcher/CommandLine.h"
#include "platform/launcher/KeyFile.h"
#include "platform/launcher/ProgramKey.h"
#include "platform/launcher/PurposeTable.h"
#include "platform/launcher/UserPrograms.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// The file written into the folder, or no name when it could not be written.
QString writtenFile(const QTemporaryDir& folder, const QString& name, const QByteArray& text) {
    // The path lies inside the temporary directory, which QTemporaryDir removes when it goes out
    // of scope.
    const QString path = folder.filePath(name);
    // writeFile returns false when the file could not be written, and the empty string is then
    // passed on in place of the path.
    return writeFile(path, text) ? path : QString();
}

// The parts come in a fixed order: the description, each MIME type, each category set with its
// names joined by +, each search phrase, and home last if set. For example, the Paint row reads
// painting application | category RasterGraphics | search paint | search drawing.
QString describe(const Purpose& purpose) {
    QStringList parts{purpose.description};
    for (const QString& type : purpose.mimeTypes)
        parts << "mime " + type;
    for (const QStringList& set : purpose.categories)
        parts << "category " + set.join('+');
    for (const QString& words : purpose.searches)
        parts << "search " + words;
    if (purpose.opensHome)
        parts << "home";
    return parts.join(" | ");
}

} // namespace

class ProgramTableTest : public QObject {
    Q_OBJECT
private slots:
    // The expected key is the last path part, lower-cased, with .exe removed, whether the
    // separators are backslashes or slashes, and arguments are ignored. For
    // shell32.dll,Control_RunDLL lines it is the file that follows (appwiz.cpl, sysdm.cpl), and
    // for user,exitwindows it is the part after the comma.
    void keys_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("key");
        QTest::newRow("drive path, upper case") << "C:\\WINDOWS\\CALC.EXE"
                                                << "calc";
        QTest::newRow("drive path, mixed case") << "C:\\WINDOWS\\winpopup.exe"
                                                << "winpopup";
        QTest::newRow(".exe") << "notepad.exe"
                              << "notepad";
        QTest::newRow("bare name") << "explorer"
                                   << "explorer";
        QTest::newRow("unix path") << "/usr/bin/Pbrush arg"
                                   << "pbrush";
        QTest::newRow("add or remove") << "rundll32.exe shell32.dll,Control_RunDLL appwiz.cpl,,1"
                                       << "appwiz.cpl";
        QTest::newRow("hardware") << "rundll32.exe shell32.dll,Control_RunDLL sysdm.cpl @1"
                                  << "sysdm.cpl";
        QTest::newRow("exit windows") << "Rundll32.exe user,exitwindows"
                                      << "exitwindows";
        QTest::newRow("rundll32 alone") << "RUNDLL32"
                                        << "rundll32";
        // An empty command line gives an empty key.
        QTest::newRow("empty") << ""
                               << "";
    }
    void keys() {
        QFETCH(QString, commandLine);
        QFETCH(QString, key);
        // The key is taken from the split form, so splitCommandLine handles quoting and blanks
        // before programKey sees the words.
        QCOMPARE(programKey(splitCommandLine(commandLine)), key);
    }

    // Every command line of both launch tables has its purpose in the shipped table, and the
    // copy built into the program is that same file.
    void shippedPurposes_data() {
        // Each expected purpose is in the format describe builds, so a single compare covers the
        // description, types, categories, searches and the home flag.
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("purpose");
        QTest::newRow("Calculator")
            << "C:\\WINDOWS\\CALC.EXE"
            << "calculator application | category Calculator | search calculator | "
               "search calculation";
        QTest::newRow("Win Pop Up")
            << "C:\\WINDOWS\\winpopup.exe"
            << "quick messages application | category InstantMessaging | category Chat | "
               "search chat | search messenger";
        QTest::newRow("NotePad")
            << "notepad.exe"
            << "plain-text editor | mime text/plain | category TextEditor | search text editor | "
               "search notepad";
        QTest::newRow("Explore Windows")
            << "explorer"
            << "file manager | mime inode/directory | category FileManager | search file manager | "
               "search files | home";
        QTest::newRow("Control Panel")
            << "control"
            << "system settings application | category Settings+DesktopSettings | "
               "category Settings | search control panel | search control center | "
               "search system settings | search settings manager";
        QTest::newRow("Paint")
            << "pbrush"
            << "painting application | category RasterGraphics | search paint | search drawing";
        QTest::newRow("Media Player")
            << "mplayer"
            << "media player | category Player+Video | category Player | search media player | "
               "search video player";
        QTest::newRow("Call SomeOne")
            << "dialer"
            << "phone application | category Telephony | category Dialup | search phone | "
               "search telephone | search voip | search sip";
        QTest::newRow("Defragment")
            << "defrag"
            << "disk tools application | category Filesystem | search disks | search partition | "
               "search disk";
        QTest::newRow("Scandisk")
            << "scandskw"
            << "disk tools application | category Filesystem | search disks | search partition | "
               "search disk";
        QTest::newRow("Add And Remove")
            << "rundll32.exe shell32.dll,Control_RunDLL appwiz.cpl,,1"
            << "software manager | category PackageManager | search package manager | "
               "search software";
        QTest::newRow("New Hardware")
            << "rundll32.exe shell32.dll,Control_RunDLL sysdm.cpl @1"
            << "hardware settings application | category HardwareSettings | search hardware | "
               "search device manager | search devices";
        // The purpose for this key has only a description; its log-out commands are checked in
        // leavingAsksFirst.
        QTest::newRow("Shut Down Pc and the close sequence") << "Rundll32.exe user,exitwindows"
                                                             << "log-out dialog";
    }
    void shippedPurposes() {
        QFETCH(QString, commandLine);
        QFETCH(QString, purpose);
        // QOR_SOURCE_DIR is joined to the file name by string-literal concatenation, so the file
        // is read from the source tree.
        const PurposeTable shipped =
            PurposeTable::read(KeyFile::read(QOR_SOURCE_DIR "/data/purposes.conf"));
        // A table read with problems might still find the key, so an empty problem list is
        // required first.
        QCOMPARE(shipped.problems(), QStringList());
        const QString key = programKey(splitCommandLine(commandLine));
        const std::optional<Purpose> found = shipped.find(key);
        // The key is printed when no purpose is found for it.
        QVERIFY2(found, qPrintable(key));
        QCOMPARE(describe(*found), purpose);

        QFile source(QOR_SOURCE_DIR "/data/purposes.conf");
        QVERIFY(source.open(QIODevice::ReadOnly));
        // builtInText must equal the file byte for byte, so editing one without the other fails
        // here.
        QCOMPARE(PurposeTable::builtInText(), source.readAll());
    }

    // Only commands that show a dialog asking the user may stand in the log-out list.
    void leavingAsksFirst() {
        const PurposeTable shipped =
            PurposeTable::read(KeyFile::read(QOR_SOURCE_DIR "/data/purposes.conf"));
        // askToLeave holds the commands that can show the log-out dialog.
        const QList<LeaveCommand> commands = shipped.find("exitwindows")->askToLeave;
        // At least five commands are required.
        QVERIFY(commands.size() >= 5);
        for (const LeaveCommand& command : commands) {
            const QString line = command.argv.join(' ');
            // A blank is appended to each line so that an option at the end still matches a
            // pattern ending in a blank: x --logout becomes x --logout followed by a blank, which
            // contains the --logout pattern. The two session-quit programs named below are the
            // only ones allowed to carry --logout.
            for (const char* unasked : {"--no-prompt", "--force", "--fast", "--logout ", "--halt",
                                        "--reboot", "kill", "terminate"})
                QVERIFY2(!(line + ' ').contains(QLatin1String(unasked)) ||
                             line.startsWith("gnome-session-quit --logout") ||
                             line.startsWith("cinnamon-session-quit --logout"),
                         qPrintable(line));
        }
        // inTryOrder reorders the commands for the given desktop names, and the program names are
        // collected in that order.
        const QStringList byDesktop = [&] {
            QStringList programs;
            for (const LeaveCommand& command : inTryOrder(commands, {"XFCE"}))
                programs << command.argv.first();
            return programs;
        }();
        // For the desktop named in the call, its own log-out program comes first. The size check
        // shows that reordering neither drops nor adds commands.
        QCOMPARE(byDesktop.first(), QString("xfce4-session-logout"));
        QCOMPARE(byDesktop.size(), commands.size());
    }

    // In these rows, a value ending in .desktop is kept as desktopId with an empty argv, and any
    // other value becomes argv, with single quotes grouping words. Keys match in any letter case.
    void userPrograms_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("desktopId");
        QTest::addColumn<QStringList>("argv");
        QTest::newRow("desktop entry id")
            << QByteArray("[Programs]\ncalc=org.example.Calc.desktop\n") << "calc"
            << "org.example.Calc.desktop" << QStringList();
        QTest::newRow("key in any case")
            << QByteArray("[Programs]\nNotePad=gedit --new-window\n") << "notepad" << QString()
            << QStringList{"gedit", "--new-window"};
        QTest::newRow("quoted words")
            << QByteArray("[Programs]\nexplorer='/opt/my files/fm' -x\n") << "explorer" << QString()
            << QStringList{"/opt/my files/fm", "-x"};
        QTest::newRow("rundll32 entry point")
            << QByteArray("[Programs]\nappwiz.cpl=synaptic-pkexec\n") << "appwiz.cpl" << QString()
            << QStringList{"synaptic-pkexec"};
        // Only the Programs group is read, so calc=x under another group must give no entry.
        QTest::newRow("other groups ignored")
            << QByteArray("[Other]\ncalc=x\n[Programs]\n") << "calc" << QString() << QStringList();
    }
    void userPrograms() {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, desktopId);
        QFETCH(QStringList, argv);
        QTemporaryDir folder;
        const UserPrograms programs =
            UserPrograms::read({writtenFile(folder, "programs.conf", text)});
        QCOMPARE(programs.problems(), QStringList());
        const std::optional<UserProgram> found = programs.find(key);
        // A row with neither a desktopId nor an argv expects no entry at all.
        QCOMPARE(bool(found), !desktopId.isEmpty() || !argv.isEmpty());
        if (found) {
            QCOMPARE(found->desktopId, desktopId);
            QCOMPARE(found->argv, argv);
        }
    }

    // The files are read in order and the first one naming a key wins. A missing file adds no
    // problem, and a key the earlier file lacks still comes from a later one, in any letter case.
    void theUsersFileComesBeforeTheSystemOne() {
        QTemporaryDir folder;
        const UserPrograms programs = UserPrograms::read(
            {folder.filePath("missing.conf"),
             writtenFile(folder, "user.conf", "[Programs]\ncalc=user-calc\n"),
             writtenFile(folder, "system.conf", "[Programs]\ncalc=system-calc\npbrush=paint\n")});
        QCOMPARE(programs.problems(), QStringList());
        QCOMPARE(programs.find("calc")->argv, QStringList{"user-calc"});
        QCOMPARE(programs.find("PBRUSH")->argv, QStringList{"paint"});
    }

    // Each fault is named by file and line (or entry), and every sound entry still applies.
    void malformedFiles_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("problemStarts");
        // Each problem starts with the file path. Faults found while reading lines are located by
        // line number. A value that reads as an entry but not as a command is located by its group
        // and key.
        QTest::newRow("line that is no entry")
            << QByteArray("[Programs]\ncalc kcalc\nnotepad=gedit\n")
            << QStringList{"programs.conf, line 2: "};
        QTest::newRow("entries before any group")
            << QByteArray("calc=kcalc\n[Programs]\nnotepad=gedit\n")
            << QStringList{"programs.conf, line 1: "};
        QTest::newRow("unclosed group")
            << QByteArray("[Programs\ncalc=kcalc\n[Programs]\nnotepad=gedit\n")
            << QStringList{"programs.conf, line 1: ", "programs.conf, line 2: "};
        QTest::newRow("unclosed quote") << QByteArray("[Programs]\ncalc='kcalc\nnotepad=gedit\n")
                                        << QStringList{"programs.conf, [Programs] calc: "};
        QTest::newRow("empty value") << QByteArray("[Programs]\ncalc=\nnotepad=gedit\n")
                                     << QStringList{"programs.conf, [Programs] calc: "};
        // A line whose bytes are not valid text is reported by its line number.
        QTest::newRow("not text") << QByteArray("[Programs]\n\xff\xfe=\x80\nnotepad=gedit\n")
                                  << QStringList{"programs.conf, line 2: "};
    }
    void malformedFiles() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, problemStarts);
        QTemporaryDir folder;
        const QString path = writtenFile(folder, "programs.conf", text);
        const UserPrograms programs = UserPrograms::read({path});
        // The counts are compared first so that the index loop below cannot run past the problems.
        QCOMPARE(programs.problems().size(), problemStarts.size());
        for (qsizetype i = 0; i < problemStarts.size(); ++i) {
            const QString problem = programs.problems()[i];
            // folder.path() + '/' rebuilds the full file path that each problem begins with.
            QVERIFY2(problem.startsWith(folder.path() + '/' + problemStarts[i]),
                     qPrintable(problem));
            // More than twenty characters past the path means the problem gives a reason after the
            // position, not only the position.
            QVERIFY2(problem.size() > path.size() + 20, qPrintable(problem)); // says why
        }
        // The entry after the fault still applies, while calc, the faulty entry in every row, is
        // dropped.
        QCOMPARE(programs.find("notepad")->argv, QStringList{"gedit"});
        QVERIFY(!programs.find("calc"));
    }
};

QTEST_GUILESS_MAIN(ProgramTableTest)
#include "tst_programtable.moc"
