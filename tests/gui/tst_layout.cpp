/*
 * Checks each window and control against its description. For windows it covers the title, client
 * size, frame and size flags, key preview, centring, first focus and ground colour; for controls
 * it covers the parent, pixel geometry and shown text. Both tests are data driven: each row builds
 * a fresh TestProgram, shows one window, and compares what Qt reports with the row. Cleanup after
 * each row runs checkNoStrayWindows.
 */
#include "BuildValues.h"
#include "support/Fakes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBackingStore>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace qor;
using namespace qor::test;

namespace {

// The text a control shows: a text box's contents, a label's or button's caption, a frame's
// title; nothing for the others.
QString shownText(const QWidget& control) {
    // qobject_cast returns null for other kinds, so each check falls through to the next. A
    // picture or a combo box matches none of them and gives an empty string, which its rows
    // expect.
    if (const auto* box = qobject_cast<const QLineEdit*>(&control))
        return box->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control))
        return frame->title();
    return {};
}

} // namespace

// Every window and control as its description lays it out, in pixels of 15 twips.
class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { checkNoStrayWindows(); }

    // The columns are the title, the client size in pixels, whether the window is frameless, fixed
    // in size, previews keys or is centred, the control that takes focus first (empty for none),
    // and the colour near the top-left corner.
    void windowsAreBuiltAsDescribed_data() {
        QTest::addColumn<WindowName>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<bool>("keyPreview");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QString>("firstFocus");
        QTest::addColumn<QColor>("back");
        // The palette is read at run time so that the system-coloured grounds match the platform's
        // theme.
        const QPalette system = QApplication::palette();
        QTest::newRow("tip") << WindowName::TipWindow << "VORPEX TIP" << QSize(418, 252) << false
                             << false << false << false << "Text1"
                             << system.color(QPalette::Highlight);
        QTest::newRow("closing notice")
            << WindowName::ClosingNotice << "CLOSING IN PROCESS" << QSize(506, 92) << false << false
            << false << false << "" << QColor(192, 0, 0);
        QTest::newRow("screen saver")
            << WindowName::ScreenSaver << "Screen Saver" << QSize(10160, 7410) << true << false
            << false << false << "Command1" << system.color(QPalette::ButtonText);
        // Only the about and splash rows are fixed in size, preview keys and are centred, and both
        // have an empty title.
        QTest::newRow("about") << WindowName::AboutWindow << "" << QSize(568, 339) << false << true
                               << true << true << "Picture1" << system.color(QPalette::ButtonText);
        QTest::newRow("splash") << WindowName::SplashWindow << "" << QSize(508, 286) << false
                                << true << true << true << "Picture1" << QColor(0, 192, 0);
    }
    void windowsAreBuiltAsDescribed() {
        QFETCH(WindowName, window);
        QFETCH(QString, title);
        QFETCH(QSize, client);
        QFETCH(bool, frameless);
        QFETCH(bool, fixedSize);
        QFETCH(bool, keyPreview);
        QFETCH(bool, centred);
        QFETCH(QString, firstFocus);
        QFETCH(QColor, back);
        TestProgram program;
        program.show(window);
        LiveWindow& live = program.window(window);
        // Waits for activation so that focus and frame geometry have settled before they are read.
        QVERIFY(QTest::qWaitForWindowActive(&live));
        QCOMPARE(live.windowTitle(), title);
        QCOMPARE(live.clientSize(), client);
        // The screen saver, far larger than the screen, is made natively no larger than it.
        const QSize screen = live.screen()->virtualSize();
        // boundedTo takes the smaller of each side: on a 1920x1080 screen the saver's 10160x7410
        // becomes 1920x1080, while the about window stays 568x339. The widget, the native window
        // and the backing store must all agree.
        QCOMPARE(live.size(), client.boundedTo(screen));
        QCOMPARE(live.windowHandle()->size(), client.boundedTo(screen));
        QCOMPARE(live.backingStore()->size(), client.boundedTo(screen));
        // HeightTwips counts the whole client height plus the frame: frame height minus widget
        // height is the frame's part, and the full client height is added back even where the
        // saver was clipped. For example, a 30-pixel frame on the 92-pixel notice gives (30 + 92)
        // * 15 = 1830.
        QCOMPARE(live.HeightTwips(),
                 float((live.frameGeometry().height() - live.height() + client.height()) * 15));
        QCOMPARE(bool(live.windowFlags() & Qt::FramelessWindowHint), frameless);
        // Frame and widget geometry match exactly when, and only when, the row is frameless, so a
        // framed row fails if no frame was added.
        QCOMPARE(live.frameGeometry() == live.geometry(), frameless);
        // A fixed window has its minimum and maximum both pinned to the client size; any other
        // window only has to differ between them, so that it can be resized.
        if (fixedSize) {
            QCOMPARE(live.minimumSize(), client);
            QCOMPARE(live.maximumSize(), client);
        } else {
            QVERIFY(live.minimumSize() != live.maximumSize());
        }
        QCOMPARE(live.description().keyPreview, keyPreview);
        // The others stand where the platform puts them.
        if (centred)
            QTRY_VERIFY(isCentred(live));
        // An empty firstFocus expects no focused widget at all, as with the notice.
        QCOMPARE(live.focusWidget(), firstFocus.isEmpty() ? nullptr : &live.control(firstFocus));
        // (2, 2) lies above and to the left of every control placed for these windows in the rows
        // below, so it reads the window's own ground.
        QCOMPARE(live.grab(QRect(2, 2, 1, 1)).toImage().pixelColor(0, 0), back);
    }

    // A frame's controls stand in it, relative to its top-left corner.
    void controlsStandWhereTheDescriptionPutsThem_data() {
        QTest::addColumn<WindowName>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QRect>("pixels");
        QTest::addColumn<QString>("text");
        // frame defaults to empty, which means the control's parent is the window itself.
        const auto row = [](const char* name, WindowName window, const char* control,
                            const QRect& pixels, const QString& text, const char* frame = "") {
            QTest::newRow(name) << window << QString::fromLatin1(control)
                                << QString::fromLatin1(frame) << pixels << text;
        };
        using enum WindowName;
        // Pixels are twips divided by 15, so 416 here stands for 6240 twips in the description.
        row("main Calculator", MainWindow, "Command1", {416, 8, 57, 57}, "Calculator");
        row("main Win Pop Up", MainWindow, "Command2", {416, 80, 57, 65}, "Win Pop Up");
        row("main NEXT PAGE", MainWindow, "Command3", {0, 200, 65, 105}, "NEXT PAGE");
        row("main About", MainWindow, "Command4", {416, 160, 57, 57}, "About");
        row("main NotePad", MainWindow, "Command5", {416, 240, 57, 57}, "NotePad");
        row("main picture", MainWindow, "Picture1", {8, 16, 249, 177}, "");
        row("main SPLASH SCREEN", MainWindow, "Command6", {80, 232, 65, 73}, "SPLASH SCREEN");
        row("main Tips", MainWindow, "Command7", {80, 200, 161, 17}, "Tips");
        row("main close", MainWindow, "Command8", {80, 216, 161, 17},
            "Click here To Close My Proggy");
        // Captions are compared exactly, so the tildes here and the & mnemonic marks below must
        // stay in the stored text.
        row("main Freaky", MainWindow, "Command9", {272, 56, 129, 25}, "Freaky~ Hypo~");

        row("tools Close", ToolsWindow, "Command1", {0, 288, 233, 33}, "Close");
        row("tools Defragment", ToolsWindow, "Command2", {8, 8, 81, 25}, "Defragment");
        row("tools Scandisk", ToolsWindow, "Command3", {104, 8, 89, 25}, "Scandisk");
        row("tools Call SomeOne", ToolsWindow, "Command4", {208, 8, 81, 25}, "Call SomeOne");
        row("tools Explore", ToolsWindow, "Command5", {8, 48, 81, 33}, "Explore Windows");
        row("tools Shut Down", ToolsWindow, "Command6", {104, 48, 89, 33}, "Shut Down Pc");
        row("tools Control Panel", ToolsWindow, "Command7", {208, 48, 81, 33}, "Control Panel");
        row("tools Paint", ToolsWindow, "Command8", {8, 104, 81, 33}, "Paint");
        row("tools Media Player", ToolsWindow, "Command9", {104, 104, 89, 33}, "Media Player");
        row("tools Add And Remove", ToolsWindow, "Command10", {208, 104, 81, 33}, "Add And Remove");
        row("tools New Hardware", ToolsWindow, "Command11", {8, 152, 81, 41}, "New Hardware");
        // The text box's starting contents equal its name.
        row("tools Text1", ToolsWindow, "Text1", {336, 72, 201, 25}, "Text1");
        row("tools Splash Screen", ToolsWindow, "Command12", {304, 272, 233, 33}, "Splash Screen");
        row("tools Label1", ToolsWindow, "Label1", {336, 40, 201, 33},
            "$ecret 0ptions Enter Pase Here");

        row("about picture", AboutWindow, "Picture1", {48, 32, 433, 121}, "");
        row("about OK", AboutWindow, "Command1", {192, 296, 153, 41}, "OK");
        row("splash picture", SplashWindow, "Picture1", {16, 24, 481, 153}, "");

        // The same exact string as tipText in the tip tests, trailing blanks included.
        row("tip text", TipWindow, "Text1", {32, 48, 329, 25},
            "Did You Know That  You Can Find The Windows Reg. Code?      ");
        // The caption's tail comes from a build-time value, so this row follows whatever
        // BuildValues.h holds.
        row("tip label", TipWindow, "Label1", {40, 96, 345, 65},
            "E-mail Me To Find Out More... " + QString::fromUtf8(build::contactAddress));
        row("notice label", ClosingNotice, "Label1", {0, 8, 497, 73},
            "WHY DO YOU WANT TO SHUT DOWN YOUR PC? OK THEN!");
        row("saver button", ScreenSaver, "Command1", {16, 8, 89, 17}, "Close");
        row("saver label", ScreenSaver, "Label1", {120, 8, 145, 17}, "Created By Brannock");

        // The data source controls named with this frame must be its children, with geometry
        // measured from its top-left corner.
        const char* frame = "fraStep3(0)";
        row("data source OK", DataSourceWindow, "cmdOK", {61, 177, 96, 30}, "&OK");
        row("data source Cancel", DataSourceWindow, "cmdCancel", {168, 177, 96, 30}, "Cancel");
        row("data source frame", DataSourceWindow, frame, {8, 8, 282, 161}, "Connection Values");
        row("data source DSN label", DataSourceWindow, "lblStep3(1)", {9, 19, 26, 13},
            "&DSN:", frame);
        // List and text boxes here expect empty text: combo boxes match none of shownText's kinds,
        // and the text boxes start empty.
        row("data source DSN list", DataSourceWindow, "cboDSNList", {75, 16, 200, 21}, "", frame);
        row("data source UID label", DataSourceWindow, "lblStep3(2)", {9, 42, 22, 13},
            "&UID:", frame);
        row("data source UID", DataSourceWindow, "txtUID", {75, 40, 201, 20}, "", frame);
        row("data source password label", DataSourceWindow, "lblStep3(3)", {9, 65, 49, 13},
            "&Password:", frame);
        row("data source password", DataSourceWindow, "txtPWD", {75, 62, 201, 20}, "", frame);
        row("data source database label", DataSourceWindow, "lblStep3(4)", {9, 88, 49, 13},
            "Data&base:", frame);
        row("data source database", DataSourceWindow, "txtDatabase", {75, 84, 201, 20}, "", frame);
        row("data source driver label", DataSourceWindow, "lblStep3(5)", {9, 111, 31, 13},
            "Dri&ver:", frame);
        row("data source drivers", DataSourceWindow, "cboDrivers", {75, 106, 201, 21}, "", frame);
        row("data source server label", DataSourceWindow, "lblStep3(6)", {9, 134, 34, 13},
            "&Server:", frame);
        row("data source server", DataSourceWindow, "txtServer", {75, 129, 201, 22}, "", frame);
    }
    void controlsStandWhereTheDescriptionPutsThem() {
        QFETCH(WindowName, window);
        QFETCH(QString, control);
        QFETCH(QString, frame);
        QFETCH(QRect, pixels);
        QFETCH(QString, text);
        TestProgram program;
        program.show(window);
        LiveWindow& live = program.window(window);
        QWidget& shown = live.control(control);
        // The parent check is exact, so a control parented to the window instead of its frame
        // fails even if its numbers happen to match.
        QCOMPARE(shown.parentWidget(), frame.isEmpty() ? &live : &live.control(frame));
        // geometry() is relative to the parent, which is what makes the frame-relative rows hold.
        QCOMPARE(shown.geometry(), pixels);
        QCOMPARE(shownText(shown), text);
    }
};

// QTEST_MAIN builds the QApplication and runs each slot; the moc include supplies the Q_OBJECT
// code for LayoutTest.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
