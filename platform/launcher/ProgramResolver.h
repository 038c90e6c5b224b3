#pragma once

#include "platform/launcher/CommandLine.h"
#include "platform/launcher/PurposeTable.h"

#include <QString>
#include <QStringList>

namespace qor {

// What a command line starts: an executable file with its arguments, or a desktop entry with the
// URIs it is given.
struct ResolvedProgram {
    QString executable;
    QStringList arguments;
    QString desktopId;
    QStringList uris;
};

// Finds the program that a launch table's command line names on this desktop. The first that
// yields a program wins:
// 1. the user's programs.conf (a desktop entry id or a command line for the program's key);
// 2. PATH, as findProgram looks there;
// 3. the desktop's application for the program's purpose: a MIME type's default application,
//    then, gathered over all of the purpose's rules (its categories, then GIO's desktop search
//    for its words: real entries often lack the category, as a calculator listed only under
//    Utility does), the current desktop's own application, else one shown in it, else one not
//    shown (desktopEntries::forPurpose); or, to leave the session, the first log-out dialog
//    command found on PATH.
// Nothing found is a LaunchFailure that says what was looked for and how to choose a program.
class ProgramResolver {
public:
    ProgramResolver(PurposeTable purposes, QStringList configFiles, QString userConfigFile);

    // A click's command line is split once, by the launcher, and handed on split.
    ResolvedProgram resolve(const SplitCommandLine& split) const;
    ResolvedProgram resolve(const QString& commandLine) const {
        return resolve(splitCommandLine(commandLine));
    }

private:
    PurposeTable purposes_;
    QStringList configFiles_;
    QString userConfigFile_;
};

} // namespace qor
