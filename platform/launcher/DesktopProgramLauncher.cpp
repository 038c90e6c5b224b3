/*
 * Starts a typed command line. The line is split, then resolved on the resolver thread, waiting at
 * most lookUpBound. What resolution finds is either handed to the desktop entry it picked or
 * spawned directly with posix_spawn. A spawned child is handed to the child reaper, and a program
 * that cannot be started ends in LaunchFailure.
 */
#include "platform/launcher/DesktopProgramLauncher.h"

#include "platform/LogOffSignals.h"
#include "platform/launcher/ChildReaper.h"
#include "platform/launcher/CommandLine.h"
#include "platform/launcher/DesktopEntries.h"
#include "platform/launcher/StartedProgram.h"
#include "platform/launcher/UserPrograms.h"
#include "ui/UserTime.h"

#include <QFile>
#include <csignal>
#include <spawn.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qor {

namespace {

// posix_spawn starts the program in one step and reports a failed exec, where a detached
// QProcess forks twice and waits for the middle process inside the click handler.
bool spawn(const QString& path, const QStringList& arguments) {
    // argv only points into the buffers held by words, so words must not change until posix_spawn
    // returns; the path goes through QFile's file-name encoding, the arguments through the local
    // 8-bit encoding.
    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, handled;
    sigemptyset(&none);
    sigemptyset(&handled);
    // Each signal in signalsDefaultInStartedPrograms is set back to its default action in the
    // child, and the empty mask leaves the child with no signal blocked.
    for (int signal : signalsDefaultInStartedPrograms)
        sigaddset(&handled, signal);
    // As prepareStartedProgram does for a program from a desktop entry.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &handled);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // argv[0] doubles as the path, which posix_spawn takes as it stands without a PATH search, so
    // program.executable must already be a full path; the child gets QOR's own environment.
    const int result = ::posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0)
        return false;
    reapWhenDone(pid);
    return true;
}

} // namespace

DesktopProgramLauncher::DesktopProgramLauncher(std::chrono::milliseconds lookUpBound)
    : lookUpBound_(lookUpBound) {}

void DesktopProgramLauncher::start(const QString& commandLine, ShowStyle style) {
    // Recorded before anything can throw, so lastShowStyle reports this request even when
    // resolution or starting fails.
    lastShowStyle_ = style;
    if (!resolver_)
        resolver_.emplace(std::make_shared<const ProgramResolver>(
            PurposeTable::installed(), UserPrograms::standardFiles(), UserPrograms::userFile()));
    const SplitCommandLine split = splitCommandLine(commandLine);
    // The deadline counts from this call, and a pending log-off signal ends the wait early.
    const ResolvedProgram program =
        resolver_->resolve(split, QDeadlineTimer(lookUpBound_), LogOffSignals::pending);
    // A non-empty desktopId takes precedence: the entry is launched and executable is not used.
    if (!program.desktopId.isEmpty())
        return desktopEntries::launch(program.desktopId, program.uris, feedback_, userTime());
    if (!spawn(program.executable, program.arguments))
        throw LaunchFailure(("Cannot start: " + split.program).toStdString());
}

} // namespace qor
