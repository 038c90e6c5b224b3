#include "program/Application.h"

#include "BuildValues.h"
#include "platform/LogOffSignals.h"
#include "program/ApplicationIcon.h"
#include "program/DisplayChoice.h"
#include "program/DisplayProbe.h"
#include "program/PlatformServices.h"
#include "program/Program.h"
#include "program/QtTranslations.h"
#include "program/StartOptions.h"

#include <QApplication>
#include <cstdio>
#include <vector>

namespace qor {

namespace {

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The program's arguments with the chosen platform added, kept alive as long as the application
// object that reads them. The platform travels as an argument, not through QT_QPA_PLATFORM,
// so that programs started from QOR inherit the environment QOR itself was started with.
class QtArguments {
public:
    QtArguments(int argc, char** argv, const QString& platform)
        : platformArguments{QByteArrayLiteral("-platform"), platform.toLocal8Bit()} {
        pointers.assign(argv, argv + argc);
        if (!platform.isEmpty() && !pointers.empty())
            pointers.insert(pointers.begin() + 1,
                            {platformArguments[0].data(), platformArguments[1].data()});
        count = static_cast<int>(pointers.size());
        pointers.push_back(nullptr);
    }
    int& argc() { return count; }
    char** argv() { return pointers.data(); }

private:
    QByteArray platformArguments[2];
    std::vector<char*> pointers;
    int count = 0;
};

int finishWith(const QString& text, std::FILE* stream, int status) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    return status;
}

} // namespace

int runQor(int argc, char** argv, std::vector<WindowType> windows, const StartedHook& started) {
    const StartOptions options = parseStartOptions(argumentsOf(argc, argv));
    switch (options.action) {
    case StartOptions::Action::Help:
    case StartOptions::Action::Version:
        return finishWith(options.text, stdout, 0);
    case StartOptions::Action::Error:
        return finishWith(options.text, stderr, 2);
    case StartOptions::Action::Run:
        break;
    }
    const DisplayChoice display = chooseDisplay(probeDisplay(options));
    if (!display.error.isEmpty())
        return finishWith(display.error, stderr, 1);
    if (!display.notice.isEmpty())
        std::fputs(display.notice.toLocal8Bit().constData(), stderr);

    QtArguments qtArguments(argc, argv, display.platform);
    QApplication application(qtArguments.argc(), qtArguments.argv());
    QApplication::setApplicationName(QString::fromUtf8(build::applicationTitle));
    QApplication::setApplicationVersion(QString::fromUtf8(build::version));
    setApplicationIconOnceRunning();
    installQtTranslations();
    // The program ends when its last loaded window is unloaded; a hidden window counts.
    QApplication::setQuitOnLastWindowClosed(false);
    // The application font stays the user's, for message boxes: QOR's fixed-layout windows carry
    // a font of their own (ui/InterfaceFont.h).

    PlatformServices platform;
    Program program(std::move(windows), platform.services(),
                    [](int status) { QCoreApplication::exit(status); });
    platform.serve(program);
    WindowRegistry& registry = program.registry;
    Dispatcher& dispatcher = registry.dispatcher();
    LogOffSignals logOff([&] { registry.closeAll(); });

    dispatcher.run([&] { registry.Show(WindowName::MainWindow); });
    if (dispatcher.ended())
        return dispatcher.exitStatus();
    if (started)
        started(registry);
    const int status = QApplication::exec();
    return dispatcher.ended() ? dispatcher.exitStatus() : status;
}

} // namespace qor
