/*
 * Splits the line with GLib's g_shell_parse_argv, converting through UTF-8 in both directions, and
 * frees GLib's word array or error before it returns.
 */
#include "platform/launcher/ShellWords.h"

#include <glib.h>

namespace qor {

std::optional<QStringList> shellWords(const QString& commandLine, QString& problem) {
    gchar** argv = nullptr;
    GError* error = nullptr;
    if (!g_shell_parse_argv(commandLine.toUtf8().constData(), nullptr, &argv, &error)) {
        problem = QString::fromUtf8(error->message);
        g_error_free(error);
        return std::nullopt;
    }
    QStringList words;
    // GLib's word array ends with a null pointer.
    for (gchar** word = argv; *word; ++word)
        words << QString::fromUtf8(*word);
    g_strfreev(argv);
    return words;
}

} // namespace qor
