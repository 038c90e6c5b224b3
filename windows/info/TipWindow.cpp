/*
 * Builds the tip window's description: an editable text box showing the tip, a diagonal line, and
 * a dark red label. The label joins fixed text to the contact address from the build values, and
 * no handlers are attached.
 */
#include "windows/info/TipWindow.h"

#include "BuildValues.h"

namespace qor {

// The label caption is put together each time the description is built. build::contactAddress goes
// through QString::fromUtf8, so it must hold UTF-8 text.
WindowDescription tipWindow() {
    using enum ControlKind;
    return {.name = "Form4",
            .caption = "VORPEX TIP",
            .clientWidth = 6270,
            .clientHeight = 3780,
            .backColor = colors::highlight,
            .borderStyle = BorderStyle::Sizable,
            .startUpPosition = StartUpPosition::WindowsDefault,
            .controls = {
                {.name = "Text1",
                 .kind = TextBox,
                 .caption = "Did You Know That  You Can Find The Windows Reg. Code?      ",
                 .box = {480, 720, 4935, 375},
                 .tabIndex = 0},
                {.name = "Line1", .kind = Line, .ends = {360, 2640, 5760, 3480}},
                {.name = "Label1",
                 .kind = Label,
                 .caption = QStringLiteral("E-mail Me To Find Out More... ") +
                            QString::fromUtf8(build::contactAddress),
                 .box = {600, 1440, 5175, 975},
                 .tabIndex = 1,
                 .backColor = OleColor{0x00000080}}, // dark red
            }};
}

} // namespace qor
