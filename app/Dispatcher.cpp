#include "app/Dispatcher.h"

namespace qor {

Dispatcher::Dispatcher(MessageService& messages, std::function<void(int)> quit,
                       LoadedWindows& windows)
    : messages(messages), quit(std::move(quit)), windows(windows) {}

void Dispatcher::run(const std::function<void()>& handler) {
    if (hasQuit || windows.ended())
        return;
    ++depth;
    try {
        runCatching(handler);
    } catch (...) {
        // Whatever escapes even the failure path (a box that cannot be shown, memory that runs
        // out) must not leave the handler counted as running: the windows it unloaded would
        // never be released, and the program would never end with its last window.
        leave();
        throw;
    }
    leave();
}

void Dispatcher::runCatching(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ProgramEnded&) {
        finish(status);
    } catch (const LaunchAbandoned&) {
        // The log-off that made it give up comes next, from the event loop.
    } catch (const LaunchFailure& failure) {
        // A program that cannot be started is reported; the launcher itself goes on.
        try {
            messages.show(failure.text(), MessageStyle::Stop);
        } catch (const ProgramEnded&) {
            finish(status);
        }
    } catch (const std::exception& failure) {
        try {
            messages.show(QString::fromUtf8(failure.what()), MessageStyle::Stop);
        } catch (const ProgramEnded&) {
        }
        status = 1;
        try {
            if (!windows.ended())
                windows.End();
        } catch (const ProgramEnded&) {
        }
        finish(status);
    }
}

void Dispatcher::leave() {
    --depth;
    if (depth > 0)
        return;
    windows.releaseRetired();
    windows.forgetShownWindow();
    // The program ends once the last loaded window has gone and the running handler is over.
    if (windows.ended() || !windows.anyLoaded())
        finish(status);
}

void Dispatcher::endIfNothingLoaded() {
    if (!windows.anyLoaded())
        finish(status);
}

void Dispatcher::finish(int exitStatus) {
    if (hasQuit)
        return;
    hasQuit = true;
    status = exitStatus;
    quit(exitStatus);
}

} // namespace qor
