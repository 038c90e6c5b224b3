/*
 * Turns a split command line into its lookup key: the bare program name in lower case, except that
 * rundll32 lines are named by the entry or applet they run.
 */
#include "platform/launcher/ProgramKey.h"

#include <algorithm>

namespace qor {

namespace {

QString withoutFolders(const QString& program) {
    // Both separators count; with neither, the index is -1 and mid(0) keeps the whole string.
    const qsizetype lastSeparator = std::max(program.lastIndexOf(u'\\'), program.lastIndexOf(u'/'));
    return program.mid(lastSeparator + 1);
}

QString rundllKey(const QStringList& arguments) {
    if (arguments.isEmpty())
        return QStringLiteral("rundll32");
    const QString entry = arguments.first().section(u',', 1).trimmed().toLower();
    // For Control_RunDLL the applet is the second argument up to its first comma.
    if (entry == u"control_rundll" && arguments.size() > 1)
        return arguments[1].section(u',', 0, 0).toLower();
    return entry.isEmpty() ? QStringLiteral("rundll32") : entry;
}

} // namespace

QString programKey(const SplitCommandLine& commandLine) {
    const QString name = withoutExeSuffix(withoutFolders(commandLine.program)).toLower();
    if (name == u"rundll32")
        return rundllKey(commandLine.arguments);
    return name;
}

} // namespace qor
