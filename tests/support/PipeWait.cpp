/*
 * Tells whether a Linux process has a thread blocked opening a named pipe, by reading each of its
 * tasks' kernel wait channel under /proc.
 */
#include "support/PipeWait.h"

#include <QDir>
#include <QFile>

namespace qor::test {

bool aThreadWaitsOnAPipe(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile waitChannel(tasks + u'/' + task + QStringLiteral("/wchan"));
        // A task whose wchan cannot be opened, such as one that has ended, is passed over.
        if (waitChannel.open(QIODevice::ReadOnly) && waitChannel.readAll() == "wait_for_partner")
            return true;
    }
    return false;
}

} // namespace qor::test
