/*
 * Exercises LiveWindow, the widget built from a WindowDescription, through a Sampler module that
 * takes the TipWindow name in place of that window. Most tests build a TestProgram, show the
 * sampler through its registry and drive it with simulated keys and clicks. They then check focus,
 * the log the handlers fill, geometry converted from twips, the drawing layer and palette colours.
 * Sampler's static log and keyPreview flag outlive every window, so init resets both before each
 * test, and cleanup checks that no window was left open. Two tests build a LiveWindow directly to
 * check event connection without a registry.
 */
#include "base/Failure.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// A window with one control of every kind, a default and a cancel button, key preview, and a
// frame holding a label array.
class Sampler : public BoundModule<Sampler> {
public:
    using BoundModule::BoundModule;
    // Static, so handlers and test slots share one record across window instances; init clears it
    // so entries cannot carry over from one test into the next.
    static inline QStringList log;
    // Read by describe() when the window is built, so a test has to set it before constructing
    // Shown; init puts it back to false.
    static inline bool keyPreview = false;

    // The 6000 by 4500 twip client area becomes the 400 by 300 pixel window the tests expect, 15
    // twips per pixel. The two "lbl" entries share a name and differ by index, so they are reached
    // as "lbl(0)" and "lbl(1)". Tab indexes run from 0 to 8, with the frame's child numbered last.
    static WindowDescription describe() {
        using enum ControlKind;
        return {
            .name = "Sampler",
            .caption = "A & B",
            .clientWidth = 6000,
            .clientHeight = 4500,
            .borderStyle = BorderStyle::FixedDialog,
            .startUpPosition = StartUpPosition::CenterScreen,
            .keyPreview = keyPreview,
            .controls = {
                {.name = "lbl",
                 .kind = Label,
                 .index = 0,
                 .caption = "&Name:",
                 .box = {0, 0, 900, 300},
                 .tabIndex = 0},
                {.name = "txtName", .kind = TextBox, .box = {1000, 0, 2000, 300}, .tabIndex = 1},
                {.name = "lbl",
                 .kind = Label,
                 .index = 1,
                 .caption = "&Secret:",
                 .box = {0, 400, 900, 300},
                 .tabIndex = 2},
                {.name = "txtSecret",
                 .kind = TextBox,
                 .caption = "Text1",
                 .box = {1000, 400, 2000, 300},
                 .tabIndex = 3,
                 .passwordChar = u'\u00BF'},
                {.name = "txtOff",
                 .kind = TextBox,
                 .box = {1000, 800, 2000, 300},
                 .tabIndex = 4,
                 .enabled = false},
                {.name = "cmdOK",
                 .kind = Button,
                 .caption = "&OK",
                 .box = {0, 1200, 1200, 400},
                 .tabIndex = 5,
                 .isDefault = true},
                {.name = "cmdCancel",
                 .kind = Button,
                 .caption = "Cancel",
                 .box = {1500, 1200, 1200, 400},
                 .tabIndex = 6,
                 .isCancel = true},
                {.name = "fra",
                 .kind = Frame,
                 .index = 0,
                 .caption = "Group",
                 .box = {3000, 1200, 2900, 1500},
                 .tabIndex = 7,
                 .children = {{.name = "txtInside",
                               .kind = TextBox,
                               .box = {150, 300, 2000, 300},
                               .tabIndex = 8}}},
                {.name = "Wide",
                 .kind = Shape,
                 .box = {0, 3000, 1815, 1095},
                 .shape = ShapeKind::RoundedSquare},
                {.name = "Round",
                 .kind = Shape,
                 .box = {2000, 3000, 1335, 735},
                 .shape = ShapeKind::Circle},
            }};
    }
    // Maps a source name and an event to a member handler; "Form" names the window itself.
    static const std::vector<Binding<Sampler>> bindings;

    void cmdOK_Click() { log << "OK"; }
    void cmdCancel_Click() { log << "Cancel"; }
    // Logs the key code as received, so a test sees the character code, for example "key 97" for
    // the A key.
    void Form_KeyPress(std::int16_t& key) { log << QStringLiteral("key %1").arg(key); }
};

const std::vector<Binding<Sampler>> Sampler::bindings = {
    {"cmdOK", Event::Click, &Sampler::cmdOK_Click},
    {"cmdCancel", Event::Click, &Sampler::cmdCancel_Click},
    {"Form", Event::KeyPress, &Sampler::Form_KeyPress},
};

// Starts from every real window type and swaps Sampler in under the TipWindow name, so showing
// that name shows the sampler.
std::vector<WindowType> samplerTypes() {
    return withWindow(allWindowTypes(), windowType<Sampler>(WindowName::TipWindow));
}

// Builds a program, shows the sampler and waits until it is the active window, so focus checks
// start from the window's first focus.
struct Shown {
    TestProgram program{samplerTypes()};
    LiveWindow* window = nullptr;
    Shown() {
        program.show(WindowName::TipWindow);
        window = &program.window(WindowName::TipWindow);
        QVERIFY2(QTest::qWaitForWindowActive(window), "the window did not become active");
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    // Keys are "name" or "name(index)" for array members; the bare name of an array throws
    // Failure.
    QWidget* control(const QString& key) const { return &window->control(key); }
};

} // namespace

class LiveWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, because the statics would otherwise keep the previous
    // test's log and preview setting.
    void init() {
        Sampler::log.clear();
        Sampler::keyPreview = false;
    }
    void cleanup() { checkNoStrayWindows(); }

    // The caption keeps its ampersand literally, and first focus lands on tab index 1 because the
    // label at index 0 cannot take focus.
    void captionShowsItsAmpersandAndFirstFocusSkipsLabels() {
        Shown s;
        QCOMPARE(s.window->windowTitle(), "A & B");
        QCOMPARE(s.focused(), s.control("txtName"));
        QCOMPARE(s.window->size(), QSize(400, 300));
    }

    void passwordCharacterMasksEveryCharacter() {
        Shown s;
        TextBox& secret = s.window->textBox("txtSecret");
        // Five mask characters for the five characters of "Text1", while Text() still returns the
        // unmasked value.
        QCOMPARE(secret.displayText(), QString(5, QChar(0xBF)));
        QCOMPARE(secret.Text(), "Text1");
    }

    void tabFollowsTabIndexSkippingDisabledAndWraps() {
        Shown s;
        QStringList order;
        // Six presses trace txtName, txtSecret, cmdOK, cmdCancel, txtInside and back to txtName:
        // the disabled txtOff, both labels and the frame are skipped, and the order wraps after
        // index 8.
        for (int i = 0; i < 6; ++i) {
            order << s.focused()->objectName();
            QTest::keyClick(s.focused(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"txtName", "txtSecret", "cmdOK", "cmdCancel", "txtInside",
                                     "txtName"}));
    }

    // Enter in a text box presses the default button, Enter or Space on a focused button presses
    // that button, and Escape presses the cancel button wherever focus is.
    void enterAndEscapePressTheirButtons_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("Enter in a text box") << "txtName" << int(Qt::Key_Return) << "OK";
        QTest::newRow("Enter in the masked box") << "txtSecret" << int(Qt::Key_Enter) << "OK";
        QTest::newRow("Enter on Cancel") << "cmdCancel" << int(Qt::Key_Return) << "Cancel";
        QTest::newRow("Esc in a text box") << "txtName" << int(Qt::Key_Escape) << "Cancel";
        QTest::newRow("Esc on OK") << "cmdOK" << int(Qt::Key_Escape) << "Cancel";
        QTest::newRow("Space on Cancel") << "cmdCancel" << int(Qt::Key_Space) << "Cancel";
    }
    void enterAndEscapePressTheirButtons() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, pressed);
        Shown s;
        s.control(focus)->setFocus();
        // The key goes to the focused control, not the window, so the rows exercise routing from
        // inside each control.
        QTest::keyClick(s.control(focus), Qt::Key(key));
        QCOMPARE(Sampler::log, QStringList{pressed});
    }

    // Keypad Enter carries KeypadModifier, a different key event from the plain Enter rows above.
    void keypadEnterPressesTheDefaultButton() {
        Shown s;
        QTest::keyClick(s.control("txtName"), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Sampler::log, QStringList{"OK"});
    }

    void accessKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("pressed");
        // Alt+S matches lbl(1)'s "&Secret:" and moves focus to its buddy txtSecret; Alt+O clicks
        // OK. An empty column means that outcome is not checked.
        QTest::newRow("label to next field") << int(Qt::Key_S) << "txtSecret"
                                             << "";
        QTest::newRow("first label") << int(Qt::Key_N) << "txtName"
                                     << "";
        QTest::newRow("button") << int(Qt::Key_O) << ""
                                << "OK";
    }
    void accessKeys() {
        QFETCH(int, key);
        QFETCH(QString, focus);
        QFETCH(QString, pressed);
        Shown s;
        // Starting on cmdCancel makes a move to either text box an observable change.
        s.control("cmdCancel")->setFocus();
        QTest::keyClick(s.window, Qt::Key(key), Qt::AltModifier);
        if (!focus.isEmpty())
            QTRY_COMPARE(s.focused(), s.control(focus));
        if (!pressed.isEmpty())
            QTRY_COMPARE(Sampler::log, QStringList{pressed});
        // A label's "&" is not drawn: the label has a buddy and shows its mnemonic.
        QVERIFY(qobject_cast<QLabel*>(s.control("lbl(1)"))->buddy() == s.control("txtSecret"));
    }

    void disabledControlTakesNoClickOrFocus() {
        Shown s;
        // Neither a click nor an explicit setFocus may give the disabled box focus.
        QTest::mouseClick(s.control("txtOff"), Qt::LeftButton);
        QVERIFY(s.focused() != s.control("txtOff"));
        s.control("txtOff")->setFocus();
        QVERIFY(s.focused() != s.control("txtOff"));
    }

    void keyPreviewSeesEachCharacterKeyOnce_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("letter in a text box")
            << "txtName" << int(Qt::Key_A) << QStringList{"key 97"};
        QTest::newRow("Esc on a button")
            << "cmdOK" << int(Qt::Key_Escape) << QStringList{"key 27", "Cancel"};
        QTest::newRow("arrow produces nothing") << "txtName" << int(Qt::Key_Left) << QStringList{};
        QTest::newRow("F1 produces nothing") << "txtName" << int(Qt::Key_F1) << QStringList{};
        QTest::newRow("Tab moves the focus") << "txtName" << int(Qt::Key_Tab) << QStringList{};
    }
    void keyPreviewSeesEachCharacterKeyOnce() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QStringList, log);
        // Set before Shown, because describe() reads the flag when the window is built.
        Sampler::keyPreview = true;
        Shown s;
        s.control(focus)->setFocus();
        QTest::keyClick(s.control(focus), Qt::Key(key));
        // Comparing the whole list shows each character is logged once, not once by the window and
        // again by the control.
        QCOMPARE(Sampler::log, log);
    }

    void framesHoldTheirChildrenAndArraysKeepTheirIndexes() {
        Shown s;
        QWidget* inside = s.control("txtInside");
        QCOMPARE(inside->parentWidget(), s.control("fra(0)"));
        // The child's box is relative to the frame: 150, 300, 2000 and 300 twips divided by 15
        // give 10, 20, 133.3 and 20, and the width is truncated to 133.
        QCOMPARE(inside->geometry(), QRect(10, 20, 133, 20));
        QCOMPARE(qobject_cast<QLabel*>(s.control("lbl(0)"))->text(), "&Name:");
        QVERIFY(qobject_cast<QGroupBox*>(s.control("fra(0)")));
        // Only indexed keys reach array members; the bare "lbl" is rejected.
        QVERIFY_THROWS_EXCEPTION(Failure, s.window->control("lbl"));
    }

    void shapesTakeTheSmallerSideCentredInTheirBox() {
        Shown s;
        // Wide's box is 1815 by 1095, so the side is 1095, centred at 0 + (1815 − 1095) / 2 = 360.
        // Round is 1335 by 735, giving side 735 at 2000 + (1335 − 735) / 2 = 2300.
        QCOMPARE(s.window->shape("Wide").figure(), QRectF(360, 3000, 1095, 1095));
        QCOMPARE(s.window->shape("Round").figure(), QRectF(2300, 3000, 735, 735));
    }

    void drawingsAreClippedAndWipedByAResize() {
        Shown s;
        s.window->setDrawWidth(4);
        s.window->PSet(-100000, -100000, OleColor::rgb(255, 0, 0)); // clipped, no failure
        s.window->PSet(150, 150, OleColor::rgb(255, 0, 0));
        const QImage layer = s.window->drawingLayer();
        // 150 twips is pixel 10: a 4-pixel dot centred there covers pixels 8 to 11.
        QCOMPARE(layer.pixelColor(8, 8), QColor(255, 0, 0));
        QCOMPARE(layer.pixelColor(11, 11), QColor(255, 0, 0));
        // Pixels 12 and 7 are transparent, which bounds the dot on both sides.
        QCOMPARE(layer.pixelColor(12, 12).alpha(), 0);
        QCOMPARE(layer.pixelColor(7, 7).alpha(), 0);
        s.window->Circle(0, 0, 50000); // far larger than the window: no failure
        // Resizing the window replaces the drawing layer.
        s.window->setFixedSize(410, 310);
        // What is drawn after the resize lands on a new layer of the new size, without the old dot.
        s.window->PSet(300, 300, OleColor::rgb(0, 0, 255));
        const QImage resized = s.window->drawingLayer();
        QCOMPARE(resized.size(), QSize(410, 310));
        QCOMPARE(resized.pixelColor(10, 10).alpha(), 0);
        // 300 twips is pixel 20; pixel 10, where the old dot was, is now transparent.
        QCOMPARE(resized.pixelColor(20, 20), QColor(0, 0, 255));
    }

    // A binding that names what the window cannot raise fails when the window loads, instead of
    // leaving its handler silently unreachable. The registry runs Load and Unload itself.
    void connectingWhatTheWindowCannotRaiseFails_data() {
        // The rows cover an unknown control, an array member named without its index, events that
        // a control's kind does not raise, and the window's Click and Load.
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("event");
        QTest::newRow("no such control") << "cmdNone" << int(Event::Click);
        QTest::newRow("an array member by its bare name") << "lbl" << int(Event::Click);
        QTest::newRow("a text box clicked") << "txtName" << int(Event::Click);
        QTest::newRow("a button changed") << "cmdOK" << int(Event::Change);
        QTest::newRow("the window clicked") << formSource << int(Event::Click);
        QTest::newRow("the window loaded") << formSource << int(Event::Load);
    }
    void connectingWhatTheWindowCannotRaiseFails() {
        QFETCH(QString, source);
        QFETCH(int, event);
        // Built directly, without a program or registry, so only connectEvent's own checks run.
        LiveWindow window(Sampler::describe(), nullptr);
        QVERIFY_THROWS_EXCEPTION(Failure,
                                 window.connectEvent(source, Event(event), [](EventArgs&) {}));
    }

    // Connected handlers run on their events, with the event's arguments, and none runs once the
    // window is detached: its code may be gone by then.
    void connectedHandlersRunUntilTheWindowIsDetached() {
        LiveWindow window(Sampler::describe(), nullptr);
        QStringList ran;
        // Each handler records its label together with args.button.
        const auto note = [&ran](const QString& what) {
            return [&ran, what](EventArgs& args) {
                ran << QStringLiteral("%1 %2").arg(what).arg(args.button);
            };
        };
        window.connectEvent("cmdOK", Event::Click, note("click"));
        window.connectEvent("txtName", Event::Change, note("change"));
        window.connectEvent(formSource, Event::MouseDown, note("down"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto raiseEach = [&] {
            window.button("cmdOK").click();
            // Appending "x" guarantees the text really changes, so Change fires on every call.
            window.textBox("txtName").setText(window.textBox("txtName").text() + "x");
            // Past every control: the window's own surface.
            QTest::mouseClick(&window, Qt::RightButton, {}, QPoint(395, 295));
        };
        raiseEach();
        // args.button is 0 for the click and the change, and 2 for the right-button mouse down.
        QCOMPARE(ran, (QStringList{"click 0", "change 0", "down 2"}));
        // After detach, raising the same three events must add nothing to the list.
        window.detach();
        raiseEach();
        QCOMPARE(ran.size(), 3);
    }

    void systemColoursFollowTheColourScheme() {
        Shown s;
        const QPalette original = QApplication::palette();
        QPalette scheme = original;
        scheme.setColor(QPalette::Highlight, QColor(12, 34, 56));
        QApplication::setPalette(scheme);
        // Pixel (398, 298) sits near the bottom-right corner of the 400 by 300 window, where no
        // control is drawn.
        const auto back = [&] { return s.window->grab().toImage().pixelColor(398, 298); };
        QTRY_COMPARE(back(), QColor(12, 34, 56));
        QApplication::setPalette(original);
        // Restoring the palette brings the pixel back, so the colour is looked up from the scheme
        // again rather than fixed when the window was built.
        QTRY_COMPARE(back(), original.color(QPalette::Highlight));
    }
};

QTEST_MAIN(LiveWindowTest)
#include "tst_livewindow.moc"
