#include "support/HiddenPath.h"
#include "support/WindowPlaces.h"
#include "support/X11Session.h"
#include "support/XEvents.h"

#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <xcb/xcb.h>

using namespace qor;
using namespace qor::test;

namespace {

// The way a user goes to a window that starts centred, up to the last step, which shows it.
enum class Way { Start, NextPage, About, SplashScreen, SecretWord, OptionsButton };

// Whether the window manager's frame (with a pixel's rounding) stands centred on the screen.
bool centred(const QRect& outer) {
    return (outer.center() - QRect(0, 0, 1280, 1024).center()).manhattanLength() <= 1;
}

// Takes the steps before the last one; returns what went wrong, or an empty text.
QString stepsBefore(Way way, QorProcess& qor, qulonglong& last) {
    if (way == Way::Start)
        return {};
    last = qor.startToMainWindow();
    if (!last)
        return qor.startFailure();
    // A first main window under a window manager that tells its frame only once drawn is centred
    // again then: the clicks wait for it to stand where it stays.
    XEvents x;
    x.watch(last);
    if (!x.waitFor([&] { return centred(x.clientArea(last).marginsAdded(x.frameExtents(last))); },
                   5000))
        return "the main window was not centred";
    if (way == Way::NextPage || way == Way::About || way == Way::SplashScreen)
        return {};
    QorProcess::click(last, nextPage);
    last = qor.waitForWindow(toolsTitle);
    if (!last)
        return "the tools window did not appear";
    // The keys that follow need the focus there; whether QOR's own windows take it is for the
    // focus tests, and kwin_x11 at times leaves it with the window clicked.
    QorProcess::activate(last);
    if (!QorProcess::waitUntilActive(last))
        return "the tools window did not become active";
    if (way == Way::SecretWord) {
        QorProcess::click(last, centreOf(WindowName::ToolsWindow, "Text1"));
        QorProcess::key("ctrl+a");
        return {};
    }
    return openOptionsFromTools(qor, last);
}

void lastStep(Way way, QorProcess& qor, qulonglong last) {
    switch (way) {
    case Way::Start:
        qor.start();
        break;
    case Way::NextPage:
        QorProcess::click(last, nextPage);
        break;
    case Way::About:
        QorProcess::click(last, centreOf(WindowName::MainWindow, "Command4"));
        break;
    case Way::SplashScreen:
        QorProcess::click(last, centreOf(WindowName::MainWindow, "Command6"));
        break;
    case Way::SecretWord:
        QorProcess::type("quilt");
        break;
    case Way::OptionsButton:
        // The options window's one button has the focus; Space presses it wherever the window
        // stands. A click could miss it: kwin_x11 maps a frame before it gives it its place, and
        // at times leaves the focus with the window clicked before.
        QorProcess::activate(last);
        QorProcess::waitUntilActive(last);
        QorProcess::key("space");
        break;
    }
}

// The frames that QOR remembers the running window manager drew, a property of the root window:
// records of seven numbers, the last four a frame's left, right, top and bottom.
class FrameMemory {
public:
    explicit FrameMemory(XEvents& x) : x(x) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            x.xcbConnection(), xcb_intern_atom(x.xcbConnection(), 0, 18, "_QOR_FRAME_EXTENTS"),
            nullptr);
        atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    QList<quint32> read() {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(x.xcbConnection(),
                                   xcb_get_property(x.xcbConnection(), 0, x.rootWindow(), atom,
                                                    XCB_ATOM_CARDINAL, 0, 1024),
                                   nullptr);
        QList<quint32> values;
        if (reply && reply->format == 32) {
            const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply));
            values = QList<quint32>(v, v + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }
    void write(const QList<quint32>& values) {
        xcb_change_property(x.xcbConnection(), XCB_PROP_MODE_REPLACE, x.rootWindow(), atom,
                            XCB_ATOM_CARDINAL, 32, quint32(values.size()), values.constData());
        roundTrip();
    }
    void clear() {
        xcb_delete_property(x.xcbConnection(), x.rootWindow(), atom);
        roundTrip();
    }

private:
    void roundTrip() {
        std::free(xcb_get_input_focus_reply(x.xcbConnection(),
                                            xcb_get_input_focus(x.xcbConnection()), nullptr));
    }
    XEvents& x;
    xcb_atom_t atom;
};

// Whether the running window manager offers to tell a window's frame before the window is
// mapped (_NET_REQUEST_FRAME_EXTENTS in _NET_SUPPORTED). One that does not (kwin_x11) tells it only
// once it has framed the first window of a kind.
bool framesToldBeforehand(XEvents& x) {
    const auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            x.xcbConnection(), xcb_intern_atom(x.xcbConnection(), 0, quint16(qstrlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    const xcb_atom_t request = atom("_NET_REQUEST_FRAME_EXTENTS");
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(x.xcbConnection(),
                               xcb_get_property(x.xcbConnection(), 0, x.rootWindow(),
                                                atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
                               nullptr);
    bool listed = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        listed = std::find(atoms, atoms + count, request) != atoms + count;
    }
    std::free(reply);
    return listed;
}

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Under whichever window manager runs (scripts/with-x.sh), a window that starts centred shows
// where it stays: framed and centred from the moment it is mapped, whether its frame is asked of
// the window manager or remembered from a window of its kind shown before. A window manager that
// does not tell frames beforehand has the first window of a kind centred once it is framed, near
// where it first showed, and every later one where it stays.
class PlacementEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void centredWindowsShowWhereTheyStay_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<WindowName>("window");
        QTest::addColumn<bool>("shownBefore");
        const QList<std::tuple<const char*, Way, WindowName>> windows = {
            {"main window", Way::Start, WindowName::MainWindow},
            {"tools (borderless)", Way::NextPage, WindowName::ToolsWindow},
            {"about", Way::About, WindowName::AboutWindow},
            {"splash screen", Way::SplashScreen, WindowName::SplashWindow},
            {"login", Way::SecretWord, WindowName::LoginWindow},
            {"data source dialog", Way::OptionsButton, WindowName::DataSourceWindow}};
        for (const auto& [name, way, window] : windows) {
            QTest::addRow("%s, first of its kind", name) << way << window << false;
            QTest::addRow("%s, shown before", name) << way << window << true;
        }
    }
    void centredWindowsShowWhereTheyStay() {
        QFETCH(Way, way);
        QFETCH(WindowName, window);
        QFETCH(bool, shownBefore);
        XEvents x;
        QVERIFY(x.connected());
        FrameMemory(x).clear();
        if (shownBefore) {
            showsWhereItStays(way, window, true);
            if (QTest::currentTestFailed())
                return;
        }
        showsWhereItStays(way, window, !shownBefore);
    }

    // A remembered frame that the window manager no longer draws (another theme, say) places the
    // window wrongly once: it is centred again when framed, and the memory mended.
    void aWrongFrameRememberedIsMendedOnceFramed() {
        XEvents x;
        QVERIFY(x.connected());
        FrameMemory memory(x);
        memory.clear();
        showsWhereItStays(Way::Start, WindowName::MainWindow, true);
        if (QTest::currentTestFailed())
            return;
        QList<quint32> records = memory.read();
        QVERIFY2(!records.isEmpty() && records.size() % 7 == 0, "no frame remembered");
        // Wider on the left and taller at the top: the client lands right of and below centre.
        for (qsizetype at = 0; at < records.size(); at += 7) {
            records[at + 3] += 30;
            records[at + 5] += 40;
        }
        memory.write(records);

        QorProcess qor;
        QVERIFY(qor.start());
        const std::optional<XEvents::FirstShown> first =
            x.waitForFirstShown(qor.pid(), clientSizeOf(WindowName::MainWindow));
        QVERIFY2(first, "the main window did not show");
        QVERIFY2(!centred(first->client.marginsAdded(first->frame)),
                 "the window was not placed by the frame remembered");
        x.watch(first->window);
        QVERIFY2(
            x.waitFor(
                [&] {
                    return centred(
                        x.clientArea(first->window).marginsAdded(x.frameExtents(first->window)));
                },
                5000),
            qPrintable("not centred again: " + describe(x.clientArea(first->window))));
        const QMargins frame = x.frameExtents(first->window);
        const QList<quint32> drawn = {quint32(frame.left()), quint32(frame.right()),
                                      quint32(frame.top()), quint32(frame.bottom())};
        records = memory.read();
        bool mended = false;
        for (qsizetype at = 0; at + 7 <= records.size(); at += 7)
            mended = mended || records.mid(at + 3, 4) == drawn;
        QVERIFY2(mended, "the memory keeps the wrong frame");
        qor.signal(SIGTERM);
        QVERIFY(qor.waitForExit(30000));
    }

private:
    void showsWhereItStays(Way way, WindowName window, bool firstOfKind) {
        const QSize client = clientSizeOf(window);
        QorProcess qor;
        qulonglong last = 0;
        const QString failed = stepsBefore(way, qor, last);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        // The watch reads the window's place at the map itself, before the program could hear of
        // its frame and move it: a window that is centred again later shows a different place.
        XEvents x;
        QVERIFY(x.connected());
        lastStep(way, qor, last);
        const std::optional<XEvents::FirstShown> first = x.waitForFirstShown(qor.pid(), client);
        QVERIFY2(first, "the window did not show");

        const QRect outer = first->client.marginsAdded(first->frame);
        // Where the window stays from the moment it stands centred.
        QRect staysAt = first->client;
        QMargins staysFramed = first->frame;
        if (firstOfKind && !framesToldBeforehand(x)) {
            // Placed as if frameless, the frame stands off centre by no more than its own width
            // and height: never in a corner, as a window mapped before it was placed would.
            const QPoint off = outer.center() - QRect(0, 0, 1280, 1024).center();
            QVERIFY2(std::abs(off.x()) <= first->frame.left() + first->frame.right() + 1 &&
                         std::abs(off.y()) <= first->frame.top() + first->frame.bottom() + 1,
                     qPrintable("first shown with its frame at " + describe(outer)));
            x.watch(first->window);
            QVERIFY2(x.waitFor(
                         [&] {
                             return centred(x.clientArea(first->window)
                                                .marginsAdded(x.frameExtents(first->window)));
                         },
                         5000),
                     qPrintable("not centred once framed: " +
                                describe(x.clientArea(first->window)
                                             .marginsAdded(x.frameExtents(first->window)))));
            staysAt = x.clientArea(first->window);
            staysFramed = x.frameExtents(first->window);
        } else {
            QVERIFY2(centred(outer),
                     qPrintable("first shown with its frame at " + describe(outer)));
        }
        x.watchFor(1000);
        QCOMPARE(x.clientArea(first->window), staysAt);
        QCOMPARE(x.frameExtents(first->window), staysFramed);
        qor.signal(SIGTERM);
        QVERIFY(qor.waitForExit(30000));
    }
};

QTEST_GUILESS_MAIN(PlacementEndToEnd)
#include "tst_e2e_placement.moc"
