#pragma once

#include "app/LoadedWindows.h"
#include "app/Services.h"

#include <functional>

namespace qor {

// Runs every handler of the program, and is the one place that catches what escapes a handler:
// a launch failure is shown and the program goes on; the end operation stops everything; any
// other failure is shown and then ends the program without another handler.
class Dispatcher {
public:
    // `quit` leaves the event loop with the program's exit status. The program's dispatcher is
    // made by its registry (WindowRegistry.h), and ends the program once no window is loaded.
    Dispatcher(MessageService& messages, std::function<void(int)> quit, LoadedWindows& windows);

    void run(const std::function<void()>& handler);

    bool ended() const { return hasQuit; }

    // Log-off does not wait for the running handler: once it has closed every window, the program
    // ends at once, even under an open message box.
    void endIfNothingLoaded();
    int exitStatus() const { return status; }

private:
    void runCatching(const std::function<void()>& handler);
    // Ends a run: once the outermost handler is over, what it unloaded is released.
    void leave();
    void finish(int exitStatus);

    MessageService& messages;
    std::function<void(int)> quit;
    LoadedWindows& windows;
    int depth = 0;
    bool hasQuit = false;
    int status = 0;
};

} // namespace qor
