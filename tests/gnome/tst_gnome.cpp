#include "support/FixtureDesktop.h"
#include "support/WindowPlaces.h"
#include "support/X11Session.h"
#include "support/XEvents.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace qor;
using namespace qor::test;

namespace {

const QString fixtureProgram = QStringLiteral(QOR_FIXTURE_PROGRAM);
const QString editorService = QStringLiteral("org.qor.FixtureEditor");

// The user's hand on GNOME Shell: a remote desktop session of the compositor, whose pointer
// input reaches every window as a user's would, X and Wayland alike, and counts as the user's for
// the shell's focus rules. The input that xdotool makes stays inside XWayland.
class ShellPointer {
public:
    ShellPointer() {
        QDBusInterface desktop("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                               "org.gnome.Mutter.RemoteDesktop", bus);
        const QDBusReply<QDBusObjectPath> created = desktop.call("CreateSession");
        if (!created.isValid()) {
            failure = "no remote desktop session: " + created.error().message();
            return;
        }
        session = std::make_unique<QDBusInterface>("org.gnome.Mutter.RemoteDesktop",
                                                   created.value().path(),
                                                   "org.gnome.Mutter.RemoteDesktop.Session", bus);
        if (const QDBusMessage started = session->call("Start");
            started.type() == QDBusMessage::ErrorMessage)
            failure = "the remote desktop session did not start: " + started.errorMessage();
    }
    ~ShellPointer() {
        if (session)
            session->call("Stop");
    }
    ShellPointer(const ShellPointer&) = delete;
    ShellPointer& operator=(const ShellPointer&) = delete;

    // Clicks the left button at a point of the screen. An absolute move needs a screen cast
    // stream, which needs PipeWire; a move far up and left stops in the screen's corner, and the
    // compositor moves its virtual pointer by exactly what it is told from there.
    void click(QPoint at) {
        session->call("NotifyPointerMotionRelative", -100000.0, -100000.0);
        session->call("NotifyPointerMotionRelative", double(at.x()), double(at.y()));
        constexpr int leftButton = 0x110; // BTN_LEFT
        session->call("NotifyPointerButton", leftButton, true);
        session->call("NotifyPointerButton", leftButton, false);
    }

    QString failure;

private:
    QDBusConnection bus = QDBusConnection::sessionBus();
    std::unique_ptr<QDBusInterface> session;
};

// A session bus of QOR's own, whose services are the desktop's D-Bus-activatable programs.
class PrivateBus {
public:
    explicit PrivateBus(const QString& folder) {
        writeFile(
            folder + "/bus.conf",
            QStringLiteral(
                "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                "<auth>EXTERNAL</auth><servicedir>%1/services</servicedir>"
                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                .arg(folder)
                .toUtf8());
        daemon.start("dbus-daemon",
                     {"--config-file=" + folder + "/bus.conf", "--nofork", "--print-address"});
        if (daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString address;

private:
    static void writeFile(const QString& path, const QByteArray& text) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    QProcess daemon;
};

// A GNOME-shaped desktop: its settings centre shown in GNOME alone, a window manager's settings
// tool shown everywhere that must lose to it, a calculator started as a program, and a text
// editor that is D-Bus-activatable and the default for plain text, as GNOME's own are. Each
// program is the fixture program, which records under its name how it was started.
class GnomeDesktop {
public:
    GnomeDesktop() {
        entry("org.qor.FixtureSettings", "settings",
              "Categories=GNOME;GTK;Settings;\n"
              "OnlyShowIn=GNOME;Unity;\n");
        entry("fixture-wm-settings", "wm-settings", "Categories=Settings;DesktopSettings;GTK;\n");
        entry("org.qor.FixtureCalculator", "calculator",
              "Categories=GNOME;GTK;Utility;Calculator;\n");
        entry(editorService, "editor",
              "Categories=GNOME;GTK;Utility;TextEditor;\nMimeType=text/plain;\n"
              "DBusActivatable=true\n");
        desktop.write("config/mimeapps.list",
                      "[Default Applications]\ntext/plain=" + editorService + ".desktop\n");
        desktop.write("services/" + editorService + ".service",
                      QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 --service %1 --record %3 "
                                     "--name editor\n")
                          .arg(editorService, fixtureProgram, desktop.at("out")));
    }

    // The environment of a QOR started from the shell's session, with this desktop's programs
    // and its own session bus.
    QProcessEnvironment environment(const QString& busAddress) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(desktop.environment("GNOME"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        return environment;
    }

    // Each started fixture ends, and its record goes.
    void clear() {
        QDir out(desktop.at("out"));
        for (const QString& name : out.entryList(QDir::Files)) {
            for (const QString& line : desktop.record(name).split('\n'))
                if (line.startsWith("pid="))
                    ::kill(pid_t(line.mid(4).toInt()), SIGTERM);
            out.remove(name);
        }
    }

    QTemporaryDir folder;
    FixtureDesktop desktop{folder.path()};

private:
    void entry(const QString& id, const QString& name, const QString& lines) {
        desktop.write("data/applications/" + id + ".desktop",
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Fixture %1\n"
                                     "Exec=%2 --record %3 --name %1\nStartupNotify=true\n%4")
                          .arg(name, fixtureProgram, desktop.at("out"), lines));
    }
};

// The values of "key=value" lines of a record; a key written without a value maps to a null
// string.
QHash<QString, QString> valuesOf(const QString& record) {
    QHash<QString, QString> values;
    for (const QString& line : record.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf('=');
        values.insert(line.left(at), at < 0 ? QString() : line.mid(at + 1));
    }
    return values;
}

// The work area that the shell gives windows, from the root window's _NET_WORKAREA.
QRect workArea() {
    const QStringList values =
        run("xprop", {"-root", "-notype", "_NET_WORKAREA"}).section('=', 1).split(',');
    if (values.size() < 4)
        return {};
    return {values[0].toInt(), values[1].toInt(), values[2].toInt(), values[3].toInt()};
}

// The time of the last input that a Qt window took, as it tells the window manager
// (_NET_WM_USER_TIME, on the window that _NET_WM_USER_TIME_WINDOW names).
class UserTime {
public:
    UserTime(XEvents& x, qulonglong window) : x(x) {
        const QList<std::uint32_t> named = numbers(window, "_NET_WM_USER_TIME_WINDOW");
        timeWindow = named.isEmpty() ? window : named.first();
        x.watch(timeWindow);
    }
    std::uint32_t now() {
        const QList<std::uint32_t> time = numbers(timeWindow, "_NET_WM_USER_TIME");
        return time.isEmpty() ? 0 : time.first();
    }

private:
    QList<std::uint32_t> numbers(qulonglong window, const char* name) {
        xcb_connection_t* c = x.xcbConnection();
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
        QList<std::uint32_t> values;
        if (atom == nullptr)
            return values;
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c,
                                   xcb_get_property(c, 0, xcb_window_t(window), atom->atom,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                                   nullptr);
        free(atom);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            values << *static_cast<std::uint32_t*>(xcb_get_property_value(reply));
        free(reply);
        return values;
    }

    XEvents& x;
    qulonglong timeWindow = 0;
};

} // namespace

// QOR in a GNOME Shell session on Wayland, as its users run it: on XWayland, below the shell's
// top bar, starting GNOME's kind of programs, spawned and D-Bus-activated, whose windows follow
// the shell's focus rules. Run by scripts/with-gnome-shell.sh.
class GnomeShellEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(x.connected(), "no X server: run under scripts/with-gnome-shell.sh");
        QVERIFY2(pointer.failure.isEmpty(), qPrintable(pointer.failure));
        QVERIFY2(gnome.desktop.failures().isEmpty(), qPrintable(gnome.desktop.failures()));
        QVERIFY2(!bus.address.isEmpty(), "the private session bus did not start");
    }
    void cleanup() { gnome.clear(); }

    // The main window's frame, as the shell draws it, is centred in the work area, which starts
    // below the top bar. (The shell's X frame window is larger than what it draws: it holds an
    // invisible border for resizing, which _NET_FRAME_EXTENTS leaves out.)
    void mainWindowIsCentredBelowTheTopBar() {
        QorProcess qor(gnome.environment(bus.address));
        QVERIFY(qor.start());
        const qulonglong main = qor.waitForWindow(mainTitle);
        QVERIFY2(main, "the main window did not appear");
        QVERIFY2(x.waitFor([&] { return x.reportedFrame(main).has_value(); }, 10000),
                 "the shell did not frame the main window");
        const QRect area = workArea();
        QVERIFY2(area.top() > 0, "the work area does not leave out the top bar");
        const QRect frame = x.clientArea(main).marginsAdded(x.frameExtents(main));
        QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1 &&
                     qAbs(frame.center().y() - area.center().y()) <= 1,
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 in the work area %5,%6 %7x%8")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
    }

    void launchButtonStartsTheDesktopsOwnProgramWithTheId_data() {
        QTest::addColumn<bool>("onTools");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("idKeys");
        QTest::newRow("Control Panel: the settings centre, spawned")
            << true << "Command7"
            << "settings" << QStringList{"DESKTOP_STARTUP_ID"};
        QTest::newRow("Calculator: spawned") << false << "Command1"
                                             << "calculator" << QStringList{"DESKTOP_STARTUP_ID"};
        QTest::newRow("NotePad: the text editor, D-Bus-activated")
            << false << "Command5"
            << "editor" << QStringList{"desktop-startup-id", "activation-token"};
    }
    // The program shows its window, and got the launch id where its kind of start carries it.
    void launchButtonStartsTheDesktopsOwnProgramWithTheId() {
        QFETCH(bool, onTools);
        QFETCH(QString, control);
        QFETCH(QString, program);
        QFETCH(QStringList, idKeys);
        QorProcess qor(gnome.environment(bus.address));
        QVERIFY(qor.start());
        qulonglong window = qor.waitForWindow(mainTitle);
        QVERIFY2(window, "the main window did not appear");
        // Which program starts does not depend on whose input made the click: XWayland's own
        // input serves.
        if (onTools) {
            QorProcess::click(window, nextPage);
            window = qor.waitForWindow(toolsTitle);
            QVERIFY2(window, "the tools window did not appear");
        }
        QorProcess::click(window,
                          centreOf(onTools ? WindowName::Frmprogress : WindowName::Form1, control));

        QVERIFY2(x.waitFor([&] { return x.visibleWindow("Fixture " + program) != 0; }, 15000),
                 qPrintable("the window of the fixture " + program + " did not appear; started: " +
                            QDir(gnome.desktop.at("out")).entryList(QDir::Files).join(", ")));
        const auto record = valuesOf(gnome.desktop.record(program));
        for (const QString& key : idKeys)
            QVERIFY2(!record.value(key).isEmpty(),
                     qPrintable(key + " did not reach it: " + gnome.desktop.record(program)));
        QVERIFY2(gnome.desktop.record("wm-settings").isEmpty(),
                 "the window manager's tool was started");
    }

    void startedWindowTakesTheFocusUnlessTheUserClickedBack_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("clickBack");
        QTest::newRow("spawned, left alone") << "Command1"
                                             << "calculator" << false;
        QTest::newRow("spawned, clicked back") << "Command1"
                                               << "calculator" << true;
        QTest::newRow("D-Bus-activated, left alone") << "Command5"
                                                     << "editor" << false;
        QTest::newRow("D-Bus-activated, clicked back") << "Command5"
                                                       << "editor" << true;
    }
    // A click back into QOR between the launch and the program's window is the user's later
    // choice: the window then shows without taking the focus from QOR.
    void startedWindowTakesTheFocusUnlessTheUserClickedBack() {
        QFETCH(QString, control);
        QFETCH(QString, program);
        QFETCH(bool, clickBack);
        QorProcess qor(gnome.environment(bus.address));
        QVERIFY(qor.start());
        const qulonglong main = qor.waitForWindow(mainTitle);
        QVERIFY2(main, "the main window did not appear");
        QVERIFY2(x.waitFor([&] { return x.activeWindow() == main; }, 10000),
                 "the main window did not take the focus");
        if (clickBack)
            gnome.desktop.write("out/" + program + ".hold", {});

        clickIn(main, centreOf(WindowName::Form1, control));
        QVERIFY2(QTest::qWaitFor([&] { return !gnome.desktop.record(program).isEmpty(); }, 15000),
                 qPrintable("the fixture " + program + " did not start"));
        if (clickBack) {
            // The fixture waits for its signal to show; QOR's taking the click is known by the
            // new time of its latest input.
            UserTime time(x, main);
            const std::uint32_t launched = time.now();
            clickIn(main, {2, 2});
            QVERIFY2(x.waitFor([&] { return time.now() != launched; }, 10000),
                     "QOR did not take the click");
            gnome.desktop.write("out/" + program + ".go", {});
        }
        qulonglong started = 0;
        QVERIFY2(
            x.waitFor([&] { return (started = x.visibleWindow("Fixture " + program)); }, 15000),
            "the fixture's window did not appear");
        if (!clickBack) {
            QVERIFY2(x.waitFor([&] { return x.activeWindow() == started; }, 10000),
                     "the started window did not take the focus");
            return;
        }
        // The shell decides as it maps the window; a while longer shows that no late activation
        // follows.
        QVERIFY2(!x.waitFor([&] { return x.activeWindow() == started; }, 2000),
                 "the started window took the focus from the user's later click");
        QCOMPARE(x.activeWindow(), main);
    }

private:
    // Clicks a point of a window's client area through the shell.
    void clickIn(qulonglong window, QPoint point) {
        pointer.click(x.clientArea(window).topLeft() + point);
    }

    XEvents x;
    ShellPointer pointer;
    GnomeDesktop gnome;
    PrivateBus bus{gnome.folder.path()};
};

QTEST_GUILESS_MAIN(GnomeShellEndToEnd)
#include "tst_gnome.moc"
