#pragma once

#include "app/WindowModule.h"

#include <memory>
#include <utility>
#include <vector>

namespace qor {

// Every window of the program, named by its role. The names live here, beside the registry that
// windows ask to show each other; the list of the windows themselves is windows/AllWindows.h. The
// data name a window's description, bindings and captions key on is the comment's.
enum class WindowName {
    MainWindow,       // "Form1"
    ToolsWindow,      // "Frmprogress"
    AboutWindow,      // "frmSplash"
    SplashWindow,     // "frmSplash1"
    LoginWindow,      // "frmLogin"
    OptionsWindow,    // "Form3"
    TipWindow,        // "Form4"
    ClosingNotice,    // "Form5"
    DataSourceWindow, // "frmODBCLogon"
    ScreenSaver       // "form6"
};

// A window as the registry knows it: how to describe it and how to create its code. A window
// that binds no event needs no code of its own.
struct WindowType {
    WindowName name;
    WindowDescription (*describe)();
    std::unique_ptr<WindowModule> (*create)(const WindowContext&) = nullptr;
    std::vector<std::pair<QString, Event>> (*boundEvents)() = nullptr;
};

template <typename Module> WindowType windowType(WindowName name) {
    return {name, &Module::describe,
            [](const WindowContext& context) -> std::unique_ptr<WindowModule> {
                return std::make_unique<Module>(context);
            },
            &Module::boundEvents};
}

} // namespace qor
