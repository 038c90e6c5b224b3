#pragma once

#include "app/LaunchTable.h"
#include "app/Services.h"
#include "ui/Events.h"
#include "ui/LiveWindow.h"
#include "ui/WindowDescription.h"

#include <QSet>
#include <functional>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace qor {

class WindowRegistry;

// What a window's code works with: the registry, the platform services and its own live window.
struct WindowContext {
    WindowRegistry& registry;
    Services& services;
    LiveWindow& window;
};

// The code of one loaded window: its handlers, reached through its binding table.
class WindowModule {
public:
    explicit WindowModule(const WindowContext& context)
        : registry(context.registry), services(context.services), Me(context.window) {}
    virtual ~WindowModule() = default;
    WindowModule(const WindowModule&) = delete;
    WindowModule& operator=(const WindowModule&) = delete;

    using Handler = EventHandler;
    // A handler of the window, ready to run with the arguments of the event it is bound to: an
    // event of the window ("Form") or of one of its controls.
    struct BoundHandler {
        QString source;
        Event event;
        Handler run;
    };
    // Every event that the window's tables bind, each once, with its handler. Asked once, when
    // the window loads, which connects each handler to its event (WindowRegistry::Show).
    virtual std::vector<BoundHandler> boundHandlers() = 0;

protected:
    WindowRegistry& registry;
    Services& services;
    LiveWindow& Me;
};

// One row of a window's binding table: an event of the window ("Form") or of a control, and the
// handler it runs. The handler's parameters are those of its event.
template <typename Module> struct Binding {
    using Plain = void (Module::*)();
    using WithFlag = void (Module::*)(std::int16_t&); // Unload's cancel flag, KeyPress's key
    using Pointer = void (Module::*)(std::int16_t button, std::int16_t shift, float x, float y);

    QString source;
    Event event;
    std::variant<Plain, WithFlag, Pointer> handler;
};

// Implements the binding of a module from its static `bindings` table and, when it has one, its
// static `launches` table (LaunchTable.h), whose rows bind the clicks of their buttons. The rows
// that bind an event are picked from both once for the program's life; a window that loads turns
// them into handlers, which its events then reach without a look-up.
template <typename Module> class BoundModule : public WindowModule {
public:
    using WindowModule::WindowModule;

    std::vector<BoundHandler> boundHandlers() override {
        std::vector<BoundHandler> handlers;
        for (const Row& row : rows()) {
            if (row.binding)
                handlers.push_back(
                    {row.binding->source, row.binding->event,
                     [this, binding = row.binding](EventArgs& args) { call(*binding, args); }});
            else
                handlers.push_back(
                    {row.launch->button, Event::Click, [this, launch = row.launch](EventArgs&) {
                         qor::launch(services.launcher, *launch);
                     }});
        }
        return handlers;
    }

    static std::vector<std::pair<QString, Event>> boundEvents() {
        std::vector<std::pair<QString, Event>> events;
        for (const auto& row : Module::bindings)
            events.emplace_back(row.source, row.event);
        for (const LaunchEntry& row : launchTable())
            if (row.click == LaunchClick::StartsRow)
                events.emplace_back(row.button, Event::Click);
        return events;
    }

private:
    // A binding row or a launch row.
    struct Row {
        const Binding<Module>* binding = nullptr;
        const LaunchEntry* launch = nullptr;
    };

    static const std::vector<LaunchEntry>& launchTable() {
        if constexpr (requires { Module::launches; }) {
            return Module::launches;
        } else {
            static const std::vector<LaunchEntry> none;
            return none;
        }
    }

    // The first row for a source and event wins, as it did when the tables were searched in
    // order; the binding check (tests/unit/tst_bindings.cpp) keeps every event bound once.
    static const std::vector<Row>& rows() {
        static const std::vector<Row> picked = [] {
            std::vector<Row> rows;
            QSet<std::pair<QString, int>> bound;
            const auto first = [&bound](const QString& source, Event event) {
                const std::pair<QString, int> key{source, int(event)};
                if (bound.contains(key))
                    return false;
                bound.insert(key);
                return true;
            };
            for (const auto& row : Module::bindings)
                if (first(row.source, row.event))
                    rows.push_back(Row{&row, nullptr});
            for (const LaunchEntry& row : launchTable())
                if (row.click == LaunchClick::StartsRow && first(row.button, Event::Click))
                    rows.push_back(Row{nullptr, &row});
            return rows;
        }();
        return picked;
    }

    void call(const Binding<Module>& row, EventArgs& args) {
        auto& self = static_cast<Module&>(*this);
        std::visit(
            [&](auto handler) {
                using H = decltype(handler);
                if constexpr (std::is_same_v<H, typename Binding<Module>::Plain>)
                    (self.*handler)();
                else if constexpr (std::is_same_v<H, typename Binding<Module>::WithFlag>)
                    (self.*handler)(row.event == Event::Unload ? args.cancel : args.keyAscii);
                else
                    (self.*handler)(args.button, args.shift, args.x, args.y);
            },
            row.handler);
    }
};

} // namespace qor
