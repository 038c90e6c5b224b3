#pragma once

#include "app/Services.h"
#include "platform/PlatformSlideAwaySurfaceSource.h"
#include "platform/QtKeystrokeService.h"
#include "platform/QtMessageService.h"
#include "platform/QtScreenInfo.h"
#include "platform/UnixOdbcDriverManager.h"
#include "platform/launcher/DesktopProgramLauncher.h"

namespace qor {

class Program;

// The Linux and Qt services, built in the order in which they need each other. The message box
// asks the program, once it is built, whether it has ended and which window a handler showed;
// only handlers open the box, and they run once the program is built.
class PlatformServices {
public:
    PlatformServices();
    Services services() {
        return {launcher, messages, keystrokes, screen, driverManager, slideAway};
    }
    void serve(Program& program) { served = &program; }

private:
    Program* served = nullptr;
    DesktopProgramLauncher launcher;
    QtKeystrokeService keystrokes;
    QtScreenInfo screen;
    PlatformSlideAwaySurfaceSource slideAway{screen};
    UnixOdbcDriverManager driverManager;
    QtMessageService messages;
};

} // namespace qor
