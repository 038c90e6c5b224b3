#include "support/FixtureDesktop.h"
#include "support/WindowPlaces.h"
#include "support/X11Session.h"
#include "support/XEvents.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>

using namespace qor;
using namespace qor::test;

namespace {

const QString fixtureWindow = QStringLiteral(QOR_FIXTURE_WINDOW);
const QString editorService = QStringLiteral("org.qor.FixtureEditor");

// The values of a record's "key=value" lines; a key written without a value maps to a null
// string, and a line without "=" (the D-Bus method's name) to itself.
QHash<QString, QString> valuesOf(const QString& record) {
    QHash<QString, QString> values;
    for (const QString& line : record.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf('=');
        values.insert(line.left(at), at < 0 ? QString() : line.mid(at + 1));
    }
    return values;
}

// A GNOME-shaped desktop: its settings centre shown in GNOME alone, a window manager's settings
// tool shown everywhere that must lose to it, a calculator, all three spawned, and a text editor
// that is D-Bus-activatable and the default for plain text, as GNOME's own are. The spawned ones
// are the fixture window program, which records its launch id under its name and shows a window
// "Fixture NAME"; the editor records the platform data of its activation. QOR runs on a session
// bus of the desktop's own, which starts the editor.
class GnomeDesktop {
public:
    GnomeDesktop() {
        entry("org.qor.FixtureSettings", "settings",
              "Categories=GNOME;GTK;Settings;\nOnlyShowIn=GNOME;Unity;\n");
        entry("fixture-wm-settings", "wm-settings", "Categories=Settings;DesktopSettings;GTK;\n");
        entry("org.qor.FixtureCalculator", "calculator",
              "Categories=GNOME;GTK;Utility;Calculator;\n");
        desktop.dbusApplication(editorService, "Categories=GNOME;GTK;Utility;TextEditor;\n"
                                               "MimeType=text/plain;\nStartupNotify=true\n");
        desktop.write("config/mimeapps.list",
                      "[Default Applications]\ntext/plain=" + editorService + ".desktop\n");
    }

    // The environment of a QOR started in the shell's session, with this desktop's programs and
    // its session bus.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(desktop.environment("GNOME"));
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        return environment;
    }

    // Each started fixture ends, and its record goes.
    void clear() {
        QDir out(desktop.at("out"));
        for (const QString& name : out.entryList(QDir::Files)) {
            const QString pid = valuesOf(desktop.record(name)).value("pid");
            if (!pid.isEmpty())
                ::kill(pid_t(pid.toInt()), SIGTERM);
            out.remove(name);
        }
    }

    QTemporaryDir folder;
    FixtureDesktop desktop{folder.path()};
    FixtureSessionBus bus{desktop};

private:
    void entry(const QString& id, const QString& name, const QString& lines) {
        desktop.write("data/applications/" + id + ".desktop",
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Fixture %1\n"
                                     "Exec=%2 %1 %3\nStartupNotify=true\n%4")
                          .arg(name, fixtureWindow, desktop.recordFile(name), lines));
    }
};

// The work area that the shell gives windows, from the root window's _NET_WORKAREA.
QRect workArea() {
    const QStringList values =
        run("xprop", {"-root", "-notype", "_NET_WORKAREA"}).section('=', 1).split(',');
    if (values.size() < 4)
        return {};
    return {values[0].toInt(), values[1].toInt(), values[2].toInt(), values[3].toInt()};
}

} // namespace

// QOR in a GNOME Shell session on Wayland, as its users run it: on XWayland, below the shell's
// top bar, starting GNOME's kind of programs, spawned and D-Bus-activated, with the launch id
// that the shell's focus rules read. Run by scripts/with-gnome-shell.sh.
class GnomeShellEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(x.connected(), "no X server: run under scripts/with-gnome-shell.sh");
        QVERIFY2(gnome.desktop.failures().isEmpty(), qPrintable(gnome.desktop.failures()));
        QVERIFY2(!gnome.bus.address().isEmpty(), "the desktop's session bus did not start");
    }
    void cleanup() { gnome.clear(); }

    // The main window's frame, as the shell draws it, ends centred in the work area, which starts
    // below the top bar. (The shell's X frame window is larger than what it draws: it holds an
    // invisible border for resizing, which _NET_FRAME_EXTENTS leaves out.)
    void mainWindowIsCentredBelowTheTopBar() {
        QorProcess qor(gnome.environment());
        const qulonglong main = qor.startToMainWindow();
        QVERIFY2(main, qPrintable(qor.startFailure()));
        QVERIFY2(workArea().top() > 0, "the work area does not leave out the top bar");
        QVERIFY2(settled(main), qPrintable(placeOf(main)));
    }

    void launchButtonStartsTheDesktopsOwnProgramWithTheId_data() {
        QTest::addColumn<bool>("onTools");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("idKeys");
        QTest::newRow("Control Panel: the settings centre, spawned")
            << true << "Command7"
            << "settings" << QStringList{"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};
        QTest::newRow("Calculator: spawned")
            << false << "Command1"
            << "calculator" << QStringList{"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"};
        QTest::newRow("NotePad: the text editor, D-Bus-activated")
            << false << "Command5" << editorService
            << QStringList{"desktop-startup-id", "activation-token"};
    }
    // The program starts, and gets the id of the click that started it where its kind of start
    // carries it, under every name it goes by.
    void launchButtonStartsTheDesktopsOwnProgramWithTheId() {
        QFETCH(bool, onTools);
        QFETCH(QString, control);
        QFETCH(QString, program);
        QFETCH(QStringList, idKeys);
        QorProcess qor(gnome.environment());
        qulonglong window = qor.startToMainWindow();
        QVERIFY2(window, qPrintable(qor.startFailure()));
        QVERIFY2(settled(window), qPrintable(placeOf(window)));
        QVERIFY2(active(window), "the main window did not take the focus");
        if (onTools) {
            QVERIFY2(press(window, nextPage), "QOR did not take the click");
            window = qor.waitForWindow(toolsTitle);
            QVERIFY2(window, "the tools window did not appear");
            QVERIFY2(settled(window, Frame::None), qPrintable(placeOf(window)));
            QVERIFY2(active(window), "the tools window did not take the focus");
        }
        QVERIFY2(press(window, centreOf(onTools ? WindowName::ToolsWindow : WindowName::MainWindow,
                                        control)),
                 "QOR did not take the click");

        QVERIFY2(QTest::qWaitFor([&] { return !gnome.desktop.record(program).isEmpty(); }, 15000),
                 qPrintable("the fixture " + program + " did not start; started: " +
                            QDir(gnome.desktop.at("out")).entryList(QDir::Files).join(", ") +
                            "; QOR said: " + QString::fromLocal8Bit(qor.output())));
        const auto record = valuesOf(gnome.desktop.record(program));
        const QString id = record.value(idKeys.first());
        QVERIFY2(id.contains("_TIME"),
                 qPrintable("no launch id: " + gnome.desktop.record(program)));
        for (const QString& key : idKeys)
            QCOMPARE(record.value(key), id);
        QVERIFY2(gnome.desktop.record("wm-settings").isEmpty(),
                 "the window manager's tool was started");
    }

    void startedWindowTakesTheFocusUnlessTheUserClickedBack_data() {
        QTest::addColumn<bool>("clickBack");
        QTest::newRow("left alone") << false;
        QTest::newRow("clicked back into QOR") << true;
    }
    // The shell gives the started program's window the focus by the time of the click that
    // launched it, which the id carries: a click back into QOR after it is the user's later
    // choice, and the window then shows without taking the focus from QOR.
    void startedWindowTakesTheFocusUnlessTheUserClickedBack() {
        QFETCH(bool, clickBack);
        QorProcess qor(gnome.environment());
        const qulonglong main = qor.startToMainWindow();
        QVERIFY2(main, qPrintable(qor.startFailure()));
        QVERIFY2(settled(main), qPrintable(placeOf(main)));
        QVERIFY2(active(main), "the main window did not take the focus");
        // The calculator records its start and waits for the test before it shows its window.
        gnome.desktop.write("out/calculator.hold", {});
        QVERIFY2(press(main, centreOf(WindowName::MainWindow, "Command1")),
                 "QOR did not take the click");
        QVERIFY2(
            QTest::qWaitFor([&] { return !gnome.desktop.record("calculator").isEmpty(); }, 15000),
            "the calculator did not start");
        if (clickBack)
            QVERIFY2(press(main, {2, 2}), "QOR did not take the click");
        const QString pid = valuesOf(gnome.desktop.record("calculator")).value("pid");
        QVERIFY(!pid.isEmpty());
        ::kill(pid_t(pid.toInt()), SIGUSR1);
        qulonglong started = 0;
        QVERIFY2(x.waitFor([&] { return (started = x.visibleWindow("Fixture calculator")) != 0; },
                           15000),
                 "the calculator's window did not appear");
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
    // Waits until the shell has framed the window and its frame stands centred in the work area,
    // where it stays for clicks to find their controls. A window that the shell frames only once
    // it is mapped is first placed as if it had none, and moves by half its title bar.
    enum class Frame { Drawn, None };
    bool settled(qulonglong window, Frame frame = Frame::Drawn) {
        // Polled: the moves that matter are the frame's, on a window of the shell's own.
        return QTest::qWaitFor(
            [&] {
                if (frame == Frame::Drawn && !x.reportedFrame(window))
                    return false;
                const QRect frame = x.clientArea(window).marginsAdded(x.frameExtents(window));
                const QPoint offset = frame.center() - workArea().center();
                return qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1;
            },
            10000);
    }

    // Clicks a point of a window's client area, and waits until QOR has taken the click, as the
    // time of its latest input tells. XWayland at times drops a click of the test's own input
    // (Debian 13): one that never reached QOR is made again; one that did never is.
    bool press(qulonglong window, QPoint point) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const quint32 before = userTimeOf(window);
            QorProcess::click(window, point);
            if (QTest::qWaitFor([&] { return userTimeOf(window) != before; }, 3000))
                return true;
        }
        return false;
    }

    // The user works in the window. (Whether a window that a test starts takes the focus at
    // once is the shell's business: the test's input does not pass the shell.)
    bool active(qulonglong window) {
        if (x.activeWindow() != window)
            QorProcess::activate(window);
        return x.waitFor([&] { return x.activeWindow() == window; }, 10000);
    }

    QString placeOf(qulonglong window) {
        const QRect frame = x.clientArea(window).marginsAdded(x.frameExtents(window));
        const QRect area = workArea();
        return QStringLiteral("the frame stands at %1,%2 %3x%4, not centred in the work area "
                              "%5,%6 %7x%8")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height());
    }

    // The time of the latest input that a Qt window took, as it tells the window manager
    // (_NET_WM_USER_TIME, on the window that _NET_WM_USER_TIME_WINDOW names).
    quint32 userTimeOf(qulonglong window) {
        const std::optional<quint32> timeWindow = cardinal(window, "_NET_WM_USER_TIME_WINDOW");
        return cardinal(timeWindow.value_or(window), "_NET_WM_USER_TIME").value_or(0);
    }

    std::optional<quint32> cardinal(qulonglong window, const char* name) {
        xcb_connection_t* c = x.xcbConnection();
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (atom == nullptr)
            return std::nullopt;
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c,
                                   xcb_get_property(c, 0, xcb_window_t(window), atom->atom,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                                   nullptr);
        free(atom);
        std::optional<quint32> value;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<quint32*>(xcb_get_property_value(reply));
        free(reply);
        return value;
    }

    XEvents x;
    GnomeDesktop gnome;
};

QTEST_GUILESS_MAIN(GnomeShellEndToEnd)
#include "tst_gnome.moc"
