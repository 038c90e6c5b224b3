/*
 * Wraps GLib's key-file parser so that a file with bad lines still gives up its good ones. read
 * turns a missing file into an empty parse, and a file that cannot be opened into an empty parse
 * with a problem. parse first loads the whole text at once; only when that fails, or the text is
 * not UTF-8, does it probe each line with a throwaway parser and reload the owned GKeyFile from
 * the lines that passed. The accessors copy GLib's allocated strings into Qt types and free them
 * before returning.
 */
#include "platform/launcher/KeyFile.h"

#include <QFile>
#include <glib.h>

namespace qor {

namespace {

// Frees the GError on scope exit, so an early return leaks no error.
struct ErrorText {
    GError* error = nullptr;
    ~ErrorText() { g_clear_error(&error); }
    QString text() const { return error ? QString::fromUtf8(error->message) : QString(); }
};

bool loads(GKeyFile* file, const QByteArray& text, ErrorText& failure) {
    // GLib needs the error slot empty before a call that may set it, and failure is reused for
    // every line.
    g_clear_error(&failure.error);
    return g_key_file_load_from_data(file, text.constData(), gsize(text.size()), G_KEY_FILE_NONE,
                                     &failure.error);
}

// Takes ownership of a string GLib allocated, freeing it once copied.
QString owned(gchar* text) {
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

} // namespace

void KeyFile::Free::operator()(GKeyFile* file) const {
    g_key_file_free(file);
}

KeyFile KeyFile::read(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return parse(path, {});
    if (!file.open(QIODevice::ReadOnly)) {
        KeyFile empty = parse(path, {});
        empty.problems_ << QStringLiteral("%1: %2").arg(path, file.errorString());
        return empty;
    }
    return parse(path, file.readAll());
}

// The parser stops at the first line it refuses, so the refused lines are found one by one: each
// line is tried on its own, after a group header once the file has one (a line's meaning depends
// on nothing else), and the file is read again without them.
KeyFile KeyFile::parse(const QString& path, const QByteArray& text) {
    KeyFile result(path, g_key_file_new());
    ErrorText failure;
    // Invalid UTF-8 anywhere sends the whole text to the line-by-line pass, even when GLib would
    // accept it.
    if (QUtf8StringView(text).isValidUtf8() && loads(result.file_.get(), text, failure))
        return result;

    const QList<QByteArray> lines = text.split('\n');
    QByteArray kept;
    bool inGroup = false;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QByteArray& line = lines[number];
        // The parser takes names in any encoding; QOR reads them as UTF-8.
        GKeyFile* probe = g_key_file_new();
        const bool text = QUtf8StringView(line).isValidUtf8();
        // Example: for "x=1\n[A]\ny=2", "x=1" is probed alone and refused, since a key needs a
        // group; "[A]" passes and sets inGroup; "y=2" is probed as "[g]\ny=2" and passes.
        const bool valid = text && loads(probe, (inGroup ? "[g]\n" : "") + line, failure);
        g_key_file_free(probe);
        if (!text) {
            result.problems_
                << QStringLiteral("%1, line %2: not UTF-8 text").arg(path).arg(number + 1);
        } else if (valid) {
            kept += line;
            inGroup = inGroup || line.trimmed().startsWith('[');
        } else {
            result.problems_
                << QStringLiteral("%1, line %2: %3").arg(path).arg(number + 1).arg(failure.text());
        }
        // A refused line becomes an empty line, so kept keeps the lines of the text in their
        // places.
        kept += '\n';
    }
    // kept now holds only lines that passed alone, so its result is not checked.
    loads(result.file_.get(), kept, failure);
    return result;
}

QStringList KeyFile::groups() const {
    gchar** names = g_key_file_get_groups(file_.get(), nullptr);
    QStringList result;
    for (gchar** name = names; *name; ++name)
        result << QString::fromUtf8(*name);
    g_strfreev(names);
    return result;
}

QStringList KeyFile::keys(const QString& group) const {
    gchar** names = g_key_file_get_keys(file_.get(), group.toUtf8().constData(), nullptr, nullptr);
    QStringList result;
    // g_key_file_get_keys gives null for a group that is not there, which this check turns into an
    // empty list.
    for (gchar** name = names; name && *name; ++name)
        result << QString::fromUtf8(*name);
    g_strfreev(names);
    return result;
}

std::optional<QString> KeyFile::value(const QString& group, const QString& key,
                                      QString* problem) const {
    ErrorText failure;
    gchar* text = g_key_file_get_string(file_.get(), group.toUtf8().constData(),
                                        key.toUtf8().constData(), &failure.error);
    // A missing group or key also lands here, with GLib's message in problem.
    if (!text) {
        if (problem)
            *problem = failure.text();
        return std::nullopt;
    }
    return owned(text);
}

QStringList KeyFile::list(const QString& group, const QString& key) const {
    gchar** items = g_key_file_get_string_list(file_.get(), group.toUtf8().constData(),
                                               key.toUtf8().constData(), nullptr, nullptr);
    QStringList result;
    // A missing key gives a null array, read as an empty list.
    for (gchar** item = items; item && *item; ++item)
        result << QString::fromUtf8(*item);
    g_strfreev(items);
    return result;
}

bool KeyFile::flag(const QString& group, const QString& key) const {
    // A missing key or a value that is not a boolean reads as false.
    return g_key_file_get_boolean(file_.get(), group.toUtf8().constData(), key.toUtf8().constData(),
                                  nullptr);
}

} // namespace qor
