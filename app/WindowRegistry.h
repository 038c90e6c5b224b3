#pragma once

#include "app/Dispatcher.h"
#include "app/WindowModule.h"
#include "app/WindowTable.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace qor {

// The one instance of every window: its state, and while loaded its live window and its code.
// A window that loads has its handlers connected to its events, each through the dispatcher.
class WindowRegistry : public LoadedWindows {
public:
    enum class State { NotLoaded, Shown, Hidden };

    // `quit` leaves the event loop with the program's exit status (Dispatcher).
    WindowRegistry(std::vector<WindowType> types, Services& services,
                   std::function<void(int)> quit);
    ~WindowRegistry() override;

    // Runs every handler of the program, those of the windows and those of the platform.
    Dispatcher& dispatcher() { return handlerDispatcher; }

    void Show(WindowName name);
    void Hide(WindowName name);
    void Unload(WindowName name);
    // The end operation: every window vanishes, no handler runs any more, the event loop ends.
    [[noreturn]] void End() override;

    State state(WindowName name) const;
    LiveWindow* window(WindowName name) const;
    WindowModule* module(WindowName name) const;
    template <typename Module> Module* moduleAs(WindowName name) const {
        return dynamic_cast<Module*>(module(name));
    }
    bool anyLoaded() const override;
    // The window that the running handler last showed or brought to the front, while it is
    // shown; null once the outermost handler is over (forgetShownWindow).
    LiveWindow* shownByHandler() const;
    void forgetShownWindow() override { lastShown = nullptr; }
    bool ended() const override { return hasEnded; }

    // Log-off: the platform closes every loaded window in turn, hidden ones included.
    void closeAll();

    // Destroys the code and the windows unloaded while a handler was still running.
    void releaseRetired() override;

private:
    struct Entry;
    Entry& entry(WindowName name);
    const Entry& entry(WindowName name) const;
    Entry* entryOf(const LiveWindow& window);
    void throwIfEnded() const;
    // Connects the handlers of a window that loads to its events.
    void bind(Entry& entry, LiveWindow& window);
    // A handler that runs as the platform's events do, through the dispatcher.
    EventHandler dispatched(EventHandler handler);
    void destroy(Entry& entry);
    void bringToFront(LiveWindow& window);

    std::vector<Entry> entries;
    std::vector<std::unique_ptr<WindowModule>> retired;
    std::vector<QPointer<LiveWindow>> retiredWindows;
    Services& services;
    Dispatcher handlerDispatcher;
    bool hasEnded = false;
    QPointer<LiveWindow> lastShown;
};

} // namespace qor
