#pragma once

#include "platform/launcher/ProgramResolver.h"

#include <QDeadlineTimer>
#include <functional>
#include <memory>

namespace qor {

// Finds programs on a thread of its own, so that the UI thread never waits on the file system.
// GIO reads every application folder on its first look-up: milliseconds on an ordinary desktop,
// minutes for a folder linked inside itself or on a network mount that stops answering.
//
// The caller waits for its answer with input held, as a wait on the window system does, while
// the window still paints. It waits until the answer comes, the deadline passes or `abandon`
// holds. A look-up that outlasts the caller's wait goes on alone: what it reads stays in GIO's
// cache for the next one, which queues behind it.
class ResolverThread {
public:
    explicit ResolverThread(std::shared_ptr<const ProgramResolver> resolver);
    // Leaves a look-up under way to end alone: a thread stuck on an unanswering mount must not
    // hold up the program's end. The thread keeps what it uses alive.
    ~ResolverThread();
    ResolverThread(const ResolverThread&) = delete;
    ResolverThread& operator=(const ResolverThread&) = delete;

    // The resolver's answer for the command line, or what it threw. Throws LaunchFailure when the
    // deadline passes first, and LaunchAbandoned when `abandon` holds first.
    ResolvedProgram resolve(const SplitCommandLine& commandLine, QDeadlineTimer deadline,
                            const std::function<bool()>& abandon);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace qor
