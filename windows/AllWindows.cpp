/*
 * Lists the windows the program can open, each under its name. Most are built from their class
 * through windowType; the tip window, the closing notice and the screen saver are given as
 * function addresses.
 */
#include "windows/AllWindows.h"

#include "windows/datasource/DataSourceWindow.h"
#include "windows/info/AboutWindow.h"
#include "windows/info/ClosingNotice.h"
#include "windows/info/ScreenSaver.h"
#include "windows/info/SplashWindow.h"
#include "windows/info/TipWindow.h"
#include "windows/main/MainWindow.h"
#include "windows/options/LoginWindow.h"
#include "windows/options/OptionsWindow.h"
#include "windows/tools/ToolsWindow.h"

namespace qor {

std::vector<WindowType> allWindowTypes() {
    // Ten entries, each with a different name; the list is built anew on every call.
    return {
        windowType<MainWindow>(WindowName::MainWindow),
        windowType<ToolsWindow>(WindowName::ToolsWindow),
        windowType<AboutWindow>(WindowName::AboutWindow),
        windowType<SplashWindow>(WindowName::SplashWindow),
        windowType<LoginWindow>(WindowName::LoginWindow),
        windowType<OptionsWindow>(WindowName::OptionsWindow),
        WindowType{WindowName::TipWindow, &tipWindow},
        WindowType{WindowName::ClosingNotice, &closingNotice},
        windowType<DataSourceWindow>(WindowName::DataSourceWindow),
        WindowType{WindowName::ScreenSaver, &screenSaver},
    };
}

} // namespace qor
