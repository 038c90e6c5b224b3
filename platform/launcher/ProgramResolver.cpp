/*
 * Resolves a split command line by trying, in order, the user's programs.conf choice for its key,
 * the program itself on PATH, and the desktop application its purpose points to. A step that fails
 * either falls through or adds a problem line, and when all of them fail notFound builds the
 * LaunchFailure text from the key, the purpose's rules and those problems.
 */
#include "platform/launcher/ProgramResolver.h"

#include "base/Failure.h"
#include "platform/launcher/CommandLine.h"
#include "platform/launcher/DesktopEntries.h"
#include "platform/launcher/ProgramKey.h"
#include "platform/launcher/UserPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qor {

namespace {

// Only a regular file with execute permission counts as found; the walk along PATH itself is
// findProgram's.
std::optional<QString> onPath(const QString& program) {
    return findProgram(program, qEnvironmentVariable("PATH"), [](const QString& path) {
        const QFileInfo file(path);
        return file.isFile() && file.isExecutable();
    });
}

QStringList urisFor(const std::optional<Purpose>& purpose) {
    if (purpose && purpose->opensHome)
        return {QUrl::fromLocalFile(QDir::homePath()).toString()};
    return {};
}

QStringList currentDesktops() {
    // A colon list such as "ubuntu:GNOME" gives both names in order; an unset or empty variable
    // gives no names.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
}

std::optional<ResolvedProgram> fromDesktop(const Purpose& purpose) {
    // MIME defaults are tried in the listed order, and the first type with a default wins before
    // any category or search rule is tried.
    for (const QString& type : purpose.mimeTypes) {
        if (const std::optional<QString> id = desktopEntries::defaultFor(type))
            return ResolvedProgram{{}, {}, *id, urisFor(purpose)};
    }
    // forPurpose gets all categories and searches in one call, and it is skipped when the purpose
    // has neither.
    if (!purpose.categories.isEmpty() || !purpose.searches.isEmpty()) {
        if (const std::optional<QString> id =
                desktopEntries::forPurpose(purpose.categories, purpose.searches, currentDesktops()))
            return ResolvedProgram{{}, {}, *id, urisFor(purpose)};
    }
    // A log-out command found on PATH runs directly, with its remaining words as arguments and no
    // URIs.
    for (const LeaveCommand& command : inTryOrder(purpose.askToLeave, currentDesktops())) {
        if (const std::optional<QString> path = onPath(command.argv.first()))
            return ResolvedProgram{*path, command.argv.mid(1), {}, {}};
    }
    return std::nullopt;
}

// The places are listed in the order that resolve tries them, so "on PATH" always comes first.
QString whatWasLookedFor(const Purpose& purpose) {
    QStringList places{QStringLiteral("on PATH")};
    for (const QString& type : purpose.mimeTypes)
        places << QStringLiteral("for the default application for %1").arg(type);
    for (const QStringList& categories : purpose.categories)
        places << QStringLiteral("for an application of %1 %2")
                      .arg(categories.size() > 1 ? "categories" : "category",
                           categories.join(QStringLiteral(" and ")));
    if (!purpose.searches.isEmpty()) {
        QStringList quoted;
        for (const QString& words : purpose.searches)
            quoted << u'"' + words + u'"';
        // With searches a, b and c the text reads "a", "b" or "c"; a single search stands alone in
        // quotes.
        const QString last = quoted.takeLast();
        places << QStringLiteral("for an application matching a search for %1")
                      .arg(quoted.isEmpty() ? last : quoted.join(", ") + " or " + last);
    }
    if (!purpose.askToLeave.isEmpty()) {
        QStringList programs;
        for (const LeaveCommand& command : purpose.askToLeave)
            programs << command.argv.first();
        // Several desktops may list the same program with other arguments, and it is named only
        // once.
        programs.removeDuplicates();
        places << QStringLiteral("for the log-out dialog commands %1").arg(programs.join(", "));
    }
    return places.join(QStringLiteral(", "));
}

QString notFound(const SplitCommandLine& split, const QString& key,
                 const std::optional<Purpose>& purpose, const QString& userConfigFile,
                 const QStringList& problems) {
    QStringList lines{"File not found: " + split.program};
    // With no key there is no [Programs] setting to suggest, so only the missing program is named.
    if (key.isEmpty())
        return lines.join(u'\n');
    if (purpose)
        lines << QStringLiteral("No %1 is installed: QOR looked %2.")
                     .arg(purpose->description, whatWasLookedFor(*purpose));
    else
        lines << QStringLiteral("It is not on PATH, and QOR knows no desktop application for it.");
    lines << QStringLiteral(
                 "To choose a program, set %1 in the [Programs] group of %2 to a desktop "
                 "entry id or a command line.")
                 .arg(key, userConfigFile);
    lines << problems;
    return lines.join(u'\n');
}

} // namespace

ProgramResolver::ProgramResolver(PurposeTable purposes, QStringList configFiles,
                                 QString userConfigFile)
    : purposes_(std::move(purposes)), configFiles_(std::move(configFiles)),
      userConfigFile_(std::move(userConfigFile)) {}

ResolvedProgram ProgramResolver::resolve(const SplitCommandLine& split) const {
    const QString key = programKey(split);
    const std::optional<Purpose> purpose = purposes_.find(key);
    // programs.conf is read again on every call, so a change applies to the next launch, and its
    // general problems are warned about each time.
    const UserPrograms users = UserPrograms::read(configFiles_);
    // The user learns of a slip in programs.conf even when the launch goes ahead without it.
    for (const QString& problem : users.problems())
        qWarning("qor: %s", qPrintable(problem));
    QStringList problems = users.problemsFor(key);

    if (const std::optional<UserProgram> chosen = key.isEmpty() ? std::nullopt : users.find(key)) {
        // A desktop id that is no longer installed, or a command that is not on PATH, is recorded
        // as a problem, and resolution falls through to PATH and the purpose.
        if (!chosen->desktopId.isEmpty()) {
            if (desktopEntries::exists(chosen->desktopId))
                return {{}, {}, chosen->desktopId, urisFor(purpose)};
            problems << QStringLiteral("%1, [Programs] %2: no installed application has the "
                                       "desktop entry id %3")
                            .arg(chosen->file, key, chosen->desktopId);
        } else if (const std::optional<QString> path = onPath(chosen->argv.first())) {
            return {*path, chosen->argv.mid(1), {}, {}};
        } else {
            problems << QStringLiteral("%1, [Programs] %2: %3 is not on PATH")
                            .arg(chosen->file, key, chosen->argv.first());
        }
    }
    // The command line's own arguments go with a PATH match; the purpose's URIs do not.
    if (const std::optional<QString> path = onPath(split.program))
        return {*path, split.arguments, {}, {}};
    if (purpose) {
        if (const std::optional<ResolvedProgram> program = fromDesktop(*purpose))
            return *program;
    }
    throw LaunchFailure(notFound(split, key, purpose, userConfigFile_, problems).toStdString());
}

} // namespace qor
