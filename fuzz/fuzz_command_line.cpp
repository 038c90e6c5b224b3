/*
 * Fuzz target that splits the first input line with splitCommandLine and checks the split against
 * properties worked out independently. It then runs findProgram on the split program with a fake
 * file system that records every path it is asked about. The probes are checked for order,
 * stopping point and form. Finally the same bytes are reread as UTF-16 units and split and checked
 * again.
 */
#include "fuzz/FuzzCheck.h"
#include "platform/launcher/CommandLine.h"

#include <cstdint>

using qor::fuzz::require;

namespace {

// Only space and tab count as blanks here, matching what the tab-to-space replacement in
// checkSplit assumes.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// What the words hold between them: every character but the double quotes and the blanks
// outside quotes.
QString wordCharacters(const QString& commandLine) {
    QString kept;
    // Each quote flips the state, so for `a "b c" d` the blanks around the quoted part are dropped
    // and the one inside is kept, giving "ab cd".
    bool quoted = false;
    for (const QChar c : commandLine) {
        if (c == u'"')
            quoted = !quoted;
        else if (!isBlank(c) || quoted)
            kept += c;
    }
    return kept;
}

void checkSplit(const QString& commandLine, const qor::SplitCommandLine& split) {
    // A null program with no arguments stands for an empty split with no words; otherwise the
    // program is the first word, even when empty.
    const QStringList words = split.program.isNull() && split.arguments.isEmpty()
                                  ? QStringList()
                                  : QStringList{split.program} + split.arguments;
    for (const QString& word : words)
        require(!word.contains(u'"'), "quotes never reach a word");
    // Joined with nothing between them, the words can be compared character for character with
    // wordCharacters.
    require(words.join(QString()) == wordCharacters(commandLine),
            "the words keep every character but quotes and separating blanks, in order");
    if (!commandLine.contains(u'"')) {
        // With tabs turned into spaces and empty parts skipped, "a\t\tb c" gives a, b and c.
        const QStringList parts =
            QString(commandLine).replace(u'\t', u' ').split(u' ', Qt::SkipEmptyParts);
        require(words == parts, "without quotes the words are the blank-separated parts");
    }
}

// One question put to the fake file system, with the answer it gave.
struct Probe {
    QString path;
    bool executable;
};

bool endsWithExe(const QString& name) {
    // The length check stops a bare ".exe" from counting, since chopping it would leave an empty
    // name.
    return name.size() > 4 && name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

bool isCandidateName(const QString& name, const QString& program) {
    // For "Foo.EXE" the accepted names are Foo.EXE, foo.exe, Foo and foo.
    const QString lower = program.toLower();
    return name == program || name == lower ||
           (endsWithExe(program) && name == program.chopped(4)) ||
           (endsWithExe(lower) && name == lower.chopped(4));
}

// Every probe is a directory of the path variable joined with a form of the program's name.
bool isSearchPath(const QString& path, const QString& program, const QStringList& directories) {
    for (const QString& directory : directories) {
        // "/bin" and "/bin/" both become "/bin/", so either matches a probe such as "/bin/foo".
        const QString joined = directory.endsWith(u'/') ? directory : directory + u'/';
        if (path.startsWith(joined) && isCandidateName(path.mid(joined.size()), program))
            return true;
    }
    return false;
}

void checkFind(const QString& program, const QString& pathVariable,
               const QStringList& executables) {
    QList<Probe> probes;
    const auto isExecutable = [&](const QString& path) {
        // Every path asked about is logged in order, and the answer comes only from the input's
        // list of executables.
        probes.append({path, executables.contains(path)});
        return probes.last().executable;
    };
    const std::optional<QString> found = qor::findProgram(program, pathVariable, isExecutable);

    // Every probe but the last must have been answered as not executable.
    for (qsizetype i = 0; i + 1 < probes.size(); ++i)
        require(!probes[i].executable, "the search stops at the first executable");
    if (found) {
        require(!probes.isEmpty() && probes.last().executable && probes.last().path == *found,
                "the program found is the first executable probed");
        require(found->contains(u'/'), "a program is never taken from the working directory");
    } else {
        require(probes.isEmpty() || !probes.last().executable, "an executable probed is found");
    }

    if (program.isEmpty()) {
        require(probes.isEmpty(), "an empty program is never looked for");
    } else if (program.contains(u'/')) {
        require(probes.size() == 1 && probes.first().path == program, "a path is used as written");
    } else {
        // Empty entries are dropped, so a probe can only match a named directory.
        const QStringList directories = pathVariable.split(u':', Qt::SkipEmptyParts);
        require(probes.size() <= directories.size() * 4,
                "each directory is probed at most 4 times");
        for (const Probe& probe : probes)
            require(isSearchPath(probe.path, program, directories),
                    "every probe is a directory of the path joined with a form of the name");
    }
}

} // namespace

// The first line is the command line, the second the path variable, every further line a path
// that the fake file system calls executable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // value() gives an empty string for a missing line, so a one-line input runs with an empty
    // path variable and no executables.
    const QStringList lines = qor::fuzz::utf8Text(data, size).split(u'\n');
    const QString commandLine = lines.value(0);
    const qor::SplitCommandLine split = qor::splitCommandLine(commandLine);
    checkSplit(commandLine, split);
    checkFind(split.program, lines.value(1), lines.mid(2));

    // Only the split checks run on this second reading.
    const QString units = qor::fuzz::utf16Units(data, size);
    checkSplit(units, qor::splitCommandLine(units));
    return 0;
}
