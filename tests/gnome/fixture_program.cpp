// A desktop's program as a launcher starts it, for the tests under a desktop shell: it writes how
// it was started, then shows a window titled "Fixture NAME" on the X server.
//
//   qor_fixture_program --record FOLDER --name NAME [--service BUS_NAME]
//
// Started directly, it records the launch id of its environment (DESKTOP_STARTUP_ID and
// XDG_ACTIVATION_TOKEN). With --service it is a D-Bus-activatable application instead: it owns
// BUS_NAME, and records the platform data of the org.freedesktop.Application call that activates
// it (desktop-startup-id and activation-token). The record (FOLDER/NAME) has one "key=value" line
// for each, "key" alone when it was missing, and then "pid=" the process id. While FOLDER/NAME.hold
// exists, the window shows only once FOLDER/NAME.go does, so that a test can act between the start
// and the window.
#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QSaveFile>
#include <QVariantMap>
#include <cstring>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

class Fixture : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    Fixture(const QString& folder, const QString& name) : folder(folder), name(name) {}

    // Started directly: the launch id came in the environment, as read before the toolkit took
    // it from there.
    void started(const QStringList& environment) {
        record(environment);
        show();
    }

public slots:
    void Activate(const QVariantMap& platformData) { activated(platformData); }
    void Open(const QStringList&, const QVariantMap& platformData) { activated(platformData); }
    void ActivateAction(const QString&, const QVariantList&, const QVariantMap& platformData) {
        activated(platformData);
    }

private:
    void activated(const QVariantMap& data) {
        QStringList lines;
        for (const char* key : {"desktop-startup-id", "activation-token"})
            lines << (data.contains(key) ? key + ('=' + data.value(key).toString()) : key);
        record(lines);
        startupId = data.value("desktop-startup-id").toByteArray();
        show();
    }

    void record(const QStringList& lines) {
        QSaveFile file(folder + '/' + name);
        if (file.open(QIODevice::WriteOnly)) {
            file.write((lines.join('\n') + QStringLiteral("\npid=%1\n").arg(getpid())).toUtf8());
            file.commit();
        }
    }

    // As a toolkit does with the id of an activation: the window names it before it shows, so
    // that the window manager gives it the time of the click that launched it.
    void nameStartupId() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (startupId.isEmpty() || x11 == nullptr)
            return;
        xcb_connection_t* connection = x11->connection();
        auto atom = [connection](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, strlen(name), name), nullptr);
            const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(reply);
            return value;
        };
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                            atom("_NET_STARTUP_ID"), atom("UTF8_STRING"), 8,
                            uint32_t(startupId.size()), startupId.constData());
        xcb_flush(connection);
    }

    void show() {
        if (window != nullptr) {
            window->activateWindow();
            return;
        }
        window = new QLabel(name);
        window->setWindowTitle("Fixture " + name);
        window->resize(300, 200);
        window->winId();
        nameStartupId();
        const QString go = folder + '/' + name + ".go";
        if (!QFile::exists(folder + '/' + name + ".hold") || QFile::exists(go)) {
            window->show();
            return;
        }
        watcher.addPath(folder);
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this, [this, go] {
            if (QFile::exists(go) && !window->isVisible())
                window->show();
        });
    }

    QString folder;
    QString name;
    QByteArray startupId;
    QLabel* window = nullptr;
    QFileSystemWatcher watcher;
};

} // namespace

int main(int argc, char** argv) {
    // The window is to show on the X server, where the tests watch windows, also on a Wayland
    // session.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QStringList environment;
    for (const char* variable : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"})
        environment << (qEnvironmentVariableIsSet(variable)
                            ? variable + ('=' + qEnvironmentVariable(variable))
                            : variable);
    QApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption recordOption("record", "", "folder");
    const QCommandLineOption nameOption("name", "", "name");
    const QCommandLineOption serviceOption("service", "", "bus name");
    parser.addOptions({recordOption, nameOption, serviceOption});
    parser.process(application);

    Fixture fixture(parser.value(recordOption), parser.value(nameOption));
    if (!parser.isSet(serviceOption)) {
        fixture.started(environment);
        return application.exec();
    }
    const QString service = parser.value(serviceOption);
    QString path = '/' + service;
    path.replace('.', '/');
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(path, &fixture, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(service))
        return 1;
    return application.exec();
}

#include "fixture_program.moc"
