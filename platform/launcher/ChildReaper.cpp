/*
 * Collects started child processes once they end. reapWhenDone first watches a pidfd with a socket
 * notifier; when pidfd_open fails, it hands the pid to one shared ChildSignalReaper, which tries
 * waitpid on each remembered pid at every SIGCHLD.
 */
#include "platform/launcher/ChildReaper.h"

#include "platform/SignalWatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qor {

namespace {

bool reapThroughPidfd(pid_t pid) {
    const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    // A negative result, where the kernel or a filter refuses pidfd_open, sends the caller to the
    // SIGCHLD path.
    if (fd < 0)
        return false;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, pid, fd] {
        ::waitpid(pid, nullptr, WNOHANG);
        // Disabled before the descriptor closes, and deleted later because this runs inside the
        // notifier's own signal.
        notifier->setEnabled(false);
        ::close(fd);
        notifier->deleteLater();
    });
    return true;
}

// Collects only the programs it was given: any other child (a QProcess, say) is its owner's.
class ChildSignalReaper : public QObject {
public:
    explicit ChildSignalReaper(QObject* parent) : QObject(parent) {}

    static ChildSignalReaper& instance() {
        // The QPointer goes null if the application object deletes the reaper, so a later call
        // builds a new one.
        static QPointer<ChildSignalReaper> reaper;
        if (!reaper)
            reaper = new ChildSignalReaper(QCoreApplication::instance());
        return *reaper;
    }

    // A program that ended before SIGCHLD was caught is collected here and now.
    void watch(pid_t pid) {
        running.push_back(pid);
        collectEnded();
    }

private:
    void collectEnded() {
        std::erase_if(running, [](pid_t pid) {
            pid_t collected;
            do
                collected = ::waitpid(pid, nullptr, WNOHANG);
            while (collected < 0 && errno == EINTR);
            // Zero means still running, so the pid stays; the pid itself, or an error other than
            // EINTR, drops it.
            return collected != 0;
        });
    }

    std::vector<pid_t> running;
    SignalWatch childEnded{{SIGCHLD}, [this](int) { collectEnded(); }, this};
};

} // namespace

void reapWhenDone(pid_t pid) {
    if (!reapThroughPidfd(pid))
        ChildSignalReaper::instance().watch(pid);
}

} // namespace qor
