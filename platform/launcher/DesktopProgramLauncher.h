#pragma once

#include "app/Services.h"
#include "platform/launcher/ResolverThread.h"
#include "platform/launcher/StartupFeedback.h"

#include <chrono>
#include <memory>
#include <optional>

namespace qor {

// Starts programs as QOR's own children: each gets a session of its own, so that it outlives QOR
// (StartedProgram.h), and is collected when it ends, so that none stays behind as a zombie
// (ChildReaper.h). Only a D-Bus-activatable desktop entry is started by the bus instead
// (DesktopEntries.h). The program is found as ProgramResolver describes (the user's programs.conf,
// then PATH, then the desktop's application for the program's purpose), on a thread of its own
// (ResolverThread.h): a click waits for it at most lookUpBound, with input held, and a log-off
// signal ends the wait at once.
//
// A program started from a desktop entry that asks for it gets launch feedback (StartupFeedback.h)
// for the user's latest input (UserTime.h).
//
// The show style is only recorded: Linux has no portable way to tell another program how to show
// its first window, so a started program always shows itself as it likes.
class DesktopProgramLauncher : public ProgramLauncher {
public:
    static constexpr std::chrono::milliseconds defaultLookUpBound{4000};

    explicit DesktopProgramLauncher(std::chrono::milliseconds lookUpBound = defaultLookUpBound);
    void start(const QString& commandLine, ShowStyle style) override;

    // The style passed with the latest start request, whether or not the program started.
    std::optional<ShowStyle> lastShowStyle() const { return lastShowStyle_; }

private:
    std::chrono::milliseconds lookUpBound_;
    // Made on the first start: reading the purpose table is no part of the first frame.
    std::optional<ResolverThread> resolver_;
    std::optional<ShowStyle> lastShowStyle_;
    StartupFeedback feedback_;
};

} // namespace qor
