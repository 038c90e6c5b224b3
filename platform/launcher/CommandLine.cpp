/*
 * Splits Windows-style command lines into a program and its arguments, and looks up a program name
 * in the directories of a path variable, trying each candidate spelling in turn.
 */
#include "platform/launcher/CommandLine.h"

namespace qor {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringList candidateNames(const QString& program) {
    // For "Calc.EXE" this gives Calc.EXE, Calc, calc.exe, calc; removeDuplicates keeps the first
    // of each, so the order stands.
    QStringList names{program, withoutExeSuffix(program), program.toLower(),
                      withoutExeSuffix(program.toLower())};
    names.removeDuplicates();
    return names;
}

QString inDirectory(const QString& directory, const QString& name) {
    return directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
}

} // namespace

QString withoutExeSuffix(const QString& name) {
    const QLatin1String suffix(".exe");
    // The size test keeps ".exe" alone as a name.
    if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive))
        return name.chopped(suffix.size());
    return name;
}

SplitCommandLine splitCommandLine(const QString& commandLine) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : commandLine) {
        // A quote starts a word even when nothing follows it, so a b written with a pair of quotes
        // between them gives a, an empty word, b.
        if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (isBlank(c) && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    // Empty or blank-only input gives an empty program and no arguments.
    if (words.isEmpty())
        return {};
    return {words.first(), words.mid(1)};
}

std::optional<QString> findProgram(const QString& program, const QString& pathVariable,
                                   const std::function<bool(const QString&)>& isExecutable) {
    if (program.isEmpty())
        return std::nullopt;
    if (program.contains(u'/')) {
        if (isExecutable(program))
            return program;
        return std::nullopt;
    }
    const QStringList directories = pathVariable.split(u':', Qt::SkipEmptyParts);
    // Names are the outer loop, so the exact name is tried in every directory before any other
    // spelling.
    for (const QString& name : candidateNames(program)) {
        for (const QString& directory : directories) {
            const QString path = inDirectory(directory, name);
            if (isExecutable(path))
                return path;
        }
    }
    return std::nullopt;
}

} // namespace qor
