#pragma once

namespace qor {

// What the dispatcher needs of the windows whose handlers it runs: whether the program has ended
// or any window is still loaded, the end operation after a failure, and the clean-up once the
// outermost handler is over. The registry of windows is the program's; the launch benchmark's
// button stands for a window that stays loaded.
class LoadedWindows {
public:
    virtual ~LoadedWindows() = default;

    virtual bool ended() const = 0;
    virtual bool anyLoaded() const = 0;
    // The end operation: every window vanishes and no handler runs any more. Throws ProgramEnded.
    [[noreturn]] virtual void End() = 0;
    // Destroys the code and the windows unloaded while a handler was still running.
    virtual void releaseRetired() = 0;
    // Forgets the window that the handler last showed or brought to the front.
    virtual void forgetShownWindow() = 0;
};

} // namespace qor
