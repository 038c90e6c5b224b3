/*
 * Table-driven Qt Test cases for splitting a command line into a program and its arguments, and
 * for finding a program along a colon-separated search path. Each *_data slot fills named columns
 * that the matching slot fetches and compares with what splitCommandLine or findProgram returns.
 * findProgram is given a predicate instead of the file system, so each lookup row lists the exact
 * paths that count as existing and the test never touches the disk.
 */
#include "platform/launcher/CommandLine.h"

#include <QSet>
#include <QTest>

using namespace qor;

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // The rows fix the splitting rules. Blanks and tabs separate words, and a run of them counts
    // once. Leading and trailing blanks make no empty words. Double quotes group blanks into one
    // word and drop out of it. A pair of quotes with nothing between gives an empty argument, and
    // an unclosed quote takes the rest of the line. Backslashes stay as written, as the drive path
    // row shows.
    void split_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("program alone") << "defrag"
                                       << "defrag" << QStringList();
        QTest::newRow("windows path") << "C:\\WINDOWS\\CALC.EXE"
                                      << "C:\\WINDOWS\\CALC.EXE" << QStringList();
        QTest::newRow("one argument") << "Rundll32.exe user,exitwindows"
                                      << "Rundll32.exe" << QStringList{"user,exitwindows"};
        QTest::newRow("control panel entry")
            << "rundll32.exe shell32.dll,Control_RunDLL appwiz.cpl,,1"
            << "rundll32.exe" << QStringList{"shell32.dll,Control_RunDLL", "appwiz.cpl,,1"};
        // The trailing blank after c adds no empty third argument: the expected list is just b and
        // c.
        QTest::newRow("runs of blanks and tabs") << "a  b\t c "
                                                 << "a" << QStringList{"b", "c"};
        QTest::newRow("leading blanks") << "   notepad.exe x"
                                        << "notepad.exe" << QStringList{"x"};
        QTest::newRow("quoted argument") << "notepad.exe a \"b c\""
                                         << "notepad.exe" << QStringList{"a", "b c"};
        QTest::newRow("quoted program") << "\"/opt/my tools/run\" -v"
                                        << "/opt/my tools/run" << QStringList{"-v"};
        // Quotes join the letters around them: a, then "b c" read as b c, then d, give the single
        // word ab cd.
        QTest::newRow("quotes inside a word") << "x a\"b c\"d"
                                              << "x" << QStringList{"ab cd"};
        QTest::newRow("empty quoted argument") << "x \"\" y"
                                               << "x" << QStringList{"", "y"};
        QTest::newRow("unclosed quote runs to the end") << "x \"a b"
                                                        << "x" << QStringList{"a b"};
        // An empty or all-blank line gives an empty program and no arguments instead of failing.
        QTest::newRow("empty") << ""
                               << "" << QStringList();
        QTest::newRow("only blanks") << "   "
                                     << "" << QStringList();
    }
    // Both fields are compared, so a row passes only when the program and the whole argument list
    // match, in order.
    void split() {
        QFETCH(QString, commandLine);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const SplitCommandLine split = splitCommandLine(commandLine);
        QCOMPARE(split.program, program);
        QCOMPARE(split.arguments, arguments);
    }

    // Search order the rows expect for a bare name: the name as written is tried in every
    // directory first, left to right. Only then come the forms with a trailing .exe removed in any
    // letter case, and the lower-cased forms. A name containing a slash is used as is, and a
    // backslash path counts as a bare name. Empty path entries are skipped, and an empty program
    // is never found.
    void lookup_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("executables");
        QTest::addColumn<QString>("found"); // empty: not found

        // Two directories, searched left to right.
        const QString path = "/usr/local/bin:/usr/bin";
        QTest::newRow("found as written")
            << "defrag" << path << QStringList{"/usr/bin/defrag"} << "/usr/bin/defrag";
        QTest::newRow("first directory wins")
            << "dialer" << path << QStringList{"/usr/bin/dialer", "/usr/local/bin/dialer"}
            << "/usr/local/bin/dialer";
        QTest::newRow("exe dropped")
            << "notepad.exe" << path << QStringList{"/usr/bin/notepad"} << "/usr/bin/notepad";
        QTest::newRow("upper-case exe dropped")
            << "NOTEPAD.EXE" << path << QStringList{"/usr/bin/NOTEPAD"} << "/usr/bin/NOTEPAD";
        QTest::newRow("lower-cased without exe")
            << "NOTEPAD.EXE" << path << QStringList{"/usr/bin/notepad"} << "/usr/bin/notepad";
        QTest::newRow("lower-cased")
            << "Rundll32.exe" << path << QStringList{"/usr/bin/rundll32"} << "/usr/bin/rundll32";
        // Both files exist, but /usr/bin/notepad.exe wins over the earlier /usr/local/bin/notepad
        // because the name as written is tried in both directories before any other form.
        QTest::newRow("name as written before any other form")
            << "notepad.exe" << path
            << QStringList{"/usr/local/bin/notepad", "/usr/bin/notepad.exe"}
            << "/usr/bin/notepad.exe";
        // Removing the suffix from .exe would leave nothing, so the name is kept and found as
        // written.
        QTest::newRow("exe alone is a name")
            << ".exe" << path << QStringList{"/usr/bin/.exe"} << "/usr/bin/.exe";
        // Only /opt/bin/explorer exists, so the directory and the name must be joined without
        // doubling the slash.
        QTest::newRow("directory with a trailing slash")
            << "explorer"
            << "/opt/bin/" << QStringList{"/opt/bin/explorer"} << "/opt/bin/explorer";
        // mplayer and /mplayer both exist, so joining an empty entry as an empty directory would
        // be caught; the only match allowed is in the real directory.
        QTest::newRow("empty entries skipped")
            << "mplayer"
            << "::/usr/bin:" << QStringList{"mplayer", "/mplayer", "/usr/bin/mplayer"}
            << "/usr/bin/mplayer";
        // The one nonempty directory lacks the file, so nothing is found even though the bare name
        // and ./mplayer exist.
        QTest::newRow("empty entries never mean the working directory")
            << "mplayer"
            << ":/usr/bin" << QStringList{"mplayer", "./mplayer", "/mplayer"} << "";
        QTest::newRow("path used as is")
            << "/opt/tools/pbrush" << path << QStringList{"/opt/tools/pbrush", "/usr/bin/pbrush"}
            << "/opt/tools/pbrush";
        QTest::newRow("relative path used as is")
            << "tools/pbrush" << path << QStringList{"tools/pbrush", "/usr/bin/tools/pbrush"}
            << "tools/pbrush";
        // A name with a slash is not retried under the path's directories, even when a file named
        // after its last part sits there.
        QTest::newRow("path not searched on PATH")
            << "/opt/tools/pbrush" << path << QStringList{"/usr/bin/pbrush"} << "";
        // The .exe is kept on a path, so a file without the suffix in the same folder does not
        // match.
        QTest::newRow("path keeps its exe")
            << "/opt/tools/scandskw.exe" << path << QStringList{"/opt/tools/scandskw"} << "";
        QTest::newRow("windows path not translated")
            << "C:\\WINDOWS\\CALC.EXE" << path
            << QStringList{"/usr/bin/calc", "/usr/bin/CALC", "/usr/bin/calc.exe"} << "";
        // The whole backslash string is joined to a directory as one file name.
        QTest::newRow("windows path found only as a file of that name")
            << "C:\\WINDOWS\\CALC.EXE" << path << QStringList{"/usr/bin/C:\\WINDOWS\\CALC.EXE"}
            << "/usr/bin/C:\\WINDOWS\\CALC.EXE";
        QTest::newRow("missing") << "scandskw" << path << QStringList{"/usr/bin/defrag"} << "";
        QTest::newRow("empty PATH") << "defrag"
                                    << "" << QStringList{"/usr/bin/defrag"} << "";
        // An empty program must not match the directory itself, with or without its trailing
        // slash.
        QTest::newRow("empty program") << "" << path << QStringList{"/usr/bin/", "/usr/bin"} << "";
    }
    void lookup() {
        QFETCH(QString, program);
        QFETCH(QString, path);
        QFETCH(QStringList, executables);
        QFETCH(QString, found);
        // The listed paths become the set the predicate treats as existing; every other path is
        // absent.
        const QSet<QString> files(executables.cbegin(), executables.cend());
        const auto result =
            findProgram(program, path, [&](const QString& file) { return files.contains(file); });
        // An empty found means no result. This compare checks the path, and the next one checks
        // that an empty expectation means nullopt rather than an empty string.
        QCOMPARE(result.value_or(QString()), found);
        QCOMPARE(result.has_value(), !found.isEmpty());
    }
};

// QTEST_MAIN supplies main and runs each private slot in turn; the moc include below provides the
// meta-object for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
