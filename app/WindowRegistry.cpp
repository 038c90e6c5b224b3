#include "app/WindowRegistry.h"

#include <algorithm>

namespace qor {

struct WindowRegistry::Entry {
    WindowType type;
    State state = State::NotLoaded;
    QPointer<LiveWindow> window;
    std::unique_ptr<WindowModule> module;
    // The window's load and unload handlers, which the registry runs itself, within the handler
    // that shows or unloads the window.
    EventHandler load;
    EventHandler unload;
};

// Every handler of a window runs through the dispatcher, and after the outermost handler the
// dispatcher asks the registry, as the program's loaded windows, whether any is still loaded, or
// ends the program. The registry makes its dispatcher, which first reads it when a handler runs,
// once it is built.
WindowRegistry::WindowRegistry(std::vector<WindowType> types, Services& services,
                               std::function<void(int)> quit)
    : services(services), handlerDispatcher(services.messages, std::move(quit), *this) {
    for (const WindowType& type : types)
        entries.push_back(Entry{type, State::NotLoaded, nullptr, nullptr, {}, {}});
}

WindowRegistry::~WindowRegistry() {
    for (Entry& e : entries) {
        e.module.reset();
        delete e.window.data();
    }
    for (const QPointer<LiveWindow>& window : retiredWindows)
        delete window.data();
}

WindowRegistry::Entry& WindowRegistry::entry(WindowName name) {
    auto it = std::find_if(entries.begin(), entries.end(),
                           [name](const Entry& e) { return e.type.name == name; });
    if (it == entries.end())
        throw Failure("No such window in the registry");
    return *it;
}

const WindowRegistry::Entry& WindowRegistry::entry(WindowName name) const {
    return const_cast<WindowRegistry*>(this)->entry(name);
}

WindowRegistry::Entry* WindowRegistry::entryOf(const LiveWindow& window) {
    for (Entry& e : entries)
        if (e.window == &window)
            return &e;
    return nullptr;
}

void WindowRegistry::throwIfEnded() const {
    if (hasEnded)
        throw ProgramEnded{};
}

void WindowRegistry::bind(Entry& e, LiveWindow& window) {
    if (!e.module)
        return;
    for (WindowModule::BoundHandler& bound : e.module->boundHandlers()) {
        if (bound.source == formSource && bound.event == Event::Load)
            e.load = std::move(bound.run);
        else if (bound.source == formSource && bound.event == Event::Unload)
            e.unload = std::move(bound.run);
        else
            window.connectEvent(bound.source, bound.event, dispatched(std::move(bound.run)));
    }
}

EventHandler WindowRegistry::dispatched(EventHandler handler) {
    return [this, handler = std::move(handler)](EventArgs& args) {
        handlerDispatcher.run([&handler, &args] { handler(args); });
    };
}

void WindowRegistry::Show(WindowName name) {
    throwIfEnded();
    Entry& e = entry(name);
    switch (e.state) {
    case State::NotLoaded: {
        auto* window = new LiveWindow(e.type.describe(), [this, name] {
            handlerDispatcher.run([this, name] { Unload(name); });
        });
        e.window = window;
        e.state = State::Shown;
        if (e.type.create)
            e.module = e.type.create(WindowContext{*this, services, *window});
        bind(e, *window);
        // A copy: the handler may unload the window, which lets go of its handlers.
        if (const EventHandler load = e.load) {
            EventArgs args;
            load(args);
            throwIfEnded();
        }
        if (!e.window)
            return;
        const std::optional<QRect> area = services.screen.availableArea();
        const bool placed = area && window->placement().placeBeforeShow(*area);
        window->show();
        if (area && !placed)
            window->placement().placeAtStartUpPosition(*area);
        window->focusFirstControl();
        bringToFront(*window);
        return;
    }
    case State::Hidden:
        e.state = State::Shown;
        e.window->show();
        bringToFront(*e.window);
        return;
    case State::Shown:
        bringToFront(*e.window);
        return;
    }
}

void WindowRegistry::bringToFront(LiveWindow& window) {
    window.raise();
    window.activateWindow();
    lastShown = &window;
}

LiveWindow* WindowRegistry::shownByHandler() const {
    if (!lastShown)
        return nullptr;
    const Entry* e = const_cast<WindowRegistry*>(this)->entryOf(*lastShown);
    return e && e->state == State::Shown ? lastShown.data() : nullptr;
}

void WindowRegistry::Hide(WindowName name) {
    throwIfEnded();
    Entry& e = entry(name);
    if (e.state == State::NotLoaded)
        return;
    e.state = State::Hidden;
    e.window->hide();
}

void WindowRegistry::Unload(WindowName name) {
    throwIfEnded();
    Entry& e = entry(name);
    if (e.state == State::NotLoaded)
        return;
    // A copy: the handler may unload the window itself, which lets go of its handlers.
    if (const EventHandler unload = e.unload) {
        EventArgs args;
        unload(args);
        throwIfEnded();
        if (args.cancel != 0 || e.state == State::NotLoaded)
            return;
    }
    destroy(e);
}

void WindowRegistry::destroy(Entry& e) {
    e.state = State::NotLoaded;
    e.load = nullptr;
    e.unload = nullptr;
    if (e.module)
        retired.push_back(std::move(e.module));
    if (LiveWindow* window = e.window.data()) {
        window->detach();
        window->hide();
        // A handler that is still running may read its window once a message box it opened has
        // closed, and the box's event loop would carry out a deleteLater at once.
        retiredWindows.emplace_back(window);
    }
    e.window = nullptr;
}

void WindowRegistry::End() {
    if (!hasEnded) {
        hasEnded = true;
        for (Entry& e : entries)
            if (e.state != State::NotLoaded)
                destroy(e);
    }
    throw ProgramEnded{};
}

WindowRegistry::State WindowRegistry::state(WindowName name) const {
    return entry(name).state;
}

LiveWindow* WindowRegistry::window(WindowName name) const {
    return entry(name).window.data();
}

WindowModule* WindowRegistry::module(WindowName name) const {
    return entry(name).module.get();
}

bool WindowRegistry::anyLoaded() const {
    return std::any_of(entries.begin(), entries.end(),
                       [](const Entry& e) { return e.state != State::NotLoaded; });
}

void WindowRegistry::closeAll() {
    for (Entry& e : entries) {
        if (hasEnded || handlerDispatcher.ended())
            return;
        if (e.state != State::NotLoaded) {
            const WindowName name = e.type.name;
            handlerDispatcher.run([this, name] { Unload(name); });
        }
    }
    handlerDispatcher.endIfNothingLoaded();
}

void WindowRegistry::releaseRetired() {
    retired.clear();
    // The platform event that ran the outermost handler may still be on the window's stack.
    for (const QPointer<LiveWindow>& window : retiredWindows)
        if (window)
            window->deleteLater();
    retiredWindows.clear();
}

} // namespace qor
