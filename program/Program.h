#pragma once

#include "app/Services.h"
#include "app/WindowRegistry.h"
#include "app/WindowTable.h"

#include <functional>
#include <vector>

namespace qor {

// What the program is once it runs: the registry of its windows over a set of services, which
// ends the program through `quit` with its exit status. runQor builds it over the platform's
// services (PlatformServices.h), the tests over recording ones.
class Program {
public:
    Program(std::vector<WindowType> windows, Services services, std::function<void(int)> quit);

    // Runs an action as the platform runs an event handler.
    void event(const std::function<void()>& action) { registry.dispatcher().run(action); }
    // The log-off: every loaded window is closed in turn, hidden ones included.
    void closeAll() {
        event([this] { registry.closeAll(); });
    }

    Services services;
    WindowRegistry registry;
};

} // namespace qor
