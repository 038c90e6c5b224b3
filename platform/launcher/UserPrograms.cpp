/*
 * Reads the [Programs] group of each given key file, in the order given, into entries keyed by the
 * lowercased key. A value that looks like a desktop entry id is kept as one; any other value is
 * split into shell words. An entry that yields neither becomes a problem, and so does each problem
 * the key file reports about its own lines. Lookups lowercase the asked key and return the first
 * match, so an earlier file's entry hides a later one with the same key.
 */
#include "platform/launcher/UserPrograms.h"

#include "platform/launcher/KeyFile.h"
#include "platform/launcher/ShellWords.h"

#include <QStandardPaths>

namespace qor {

namespace {

const QString group = QStringLiteral("Programs");
const QString relativePath = QStringLiteral("qor/programs.conf");

// "calc.desktop" is an id; "xterm -e calc.desktop" (a space) and "/opt/calc.desktop" (a slash) go
// on as command lines.
bool isDesktopId(const QString& value) {
    return value.endsWith(QLatin1String(".desktop")) && !value.contains(u' ') &&
           !value.contains(u'/');
}

} // namespace

QStringList UserPrograms::standardFiles() {
    QStringList files;
    // Nothing checks that the files exist; each folder just gets qor/programs.conf appended, in
    // the order QStandardPaths gives them.
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << folder + u'/' + relativePath;
    return files;
}

QString UserPrograms::userFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           relativePath;
}

UserPrograms UserPrograms::read(const QStringList& files) {
    UserPrograms result;
    for (const QString& path : files) {
        const KeyFile file = KeyFile::read(path);
        // Line problems carry an empty key, which problemsFor hands to every key.
        for (const QString& problem : file.problems())
            result.problems_.append({QString(), problem});
        for (const QString& key : file.keys(group)) {
            QString problem;
            const std::optional<QString> value = file.value(group, key, &problem);
            UserProgram program{path, {}, {}};
            // The id test runs on the trimmed value, so " calc.desktop " is stored as
            // "calc.desktop"; an untrimmed value with inner spaces goes to shellWords, which may
            // fill in problem.
            if (value && isDesktopId(value->trimmed())) {
                program.desktopId = value->trimmed();
            } else if (value) {
                if (const std::optional<QStringList> argv = shellWords(*value, problem))
                    program.argv = *argv;
            }
            // No id and no word: a missing value, a split that failed, or a command of no words.
            // The message reads "path, [Programs] key: problem", where problem may be empty.
            if (program.desktopId.isEmpty() && program.argv.isEmpty()) {
                result.problems_.append(
                    {key.toLower(),
                     QStringLiteral("%1, [%2] %3: %4").arg(path, group, key, problem)});
                continue;
            }
            // A key found again in a later file is appended too, so both entries exist and find
            // returns the first.
            result.programs_.append({key.toLower(), program});
        }
    }
    return result;
}

QStringList UserPrograms::problems() const {
    QStringList texts;
    for (const auto& [key, problem] : problems_)
        texts << problem;
    return texts;
}

QStringList UserPrograms::problemsFor(const QString& key) const {
    QStringList texts;
    for (const auto& [about, problem] : problems_) {
        // An empty key marks a line problem, which may have dropped any key's entry.
        if (about.isEmpty() || about == key.toLower())
            texts << problem;
    }
    return texts;
}

std::optional<UserProgram> UserPrograms::find(const QString& key) const {
    for (const auto& [name, program] : programs_) {
        // Both sides are lowercased, so "Calc" and "CALC" find the same entry.
        if (name == key.toLower())
            return program;
    }
    return std::nullopt;
}

} // namespace qor
