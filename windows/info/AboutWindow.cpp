/*
 * Describes the about window and binds its two ways out, a click on "OK" and a character key at
 * form level, both of which unload the window through the registry.
 */
#include "windows/info/AboutWindow.h"

#include "app/WindowRegistry.h"

namespace qor {

// keyPreview in the description lets the one form-level key binding catch key presses even while
// the picture box or the button has the focus.
WindowDescription AboutWindow::describe() {
    using enum ControlKind;
    return {.name = "frmSplash",
            .caption = "",
            .clientWidth = 8520,
            .clientHeight = 5085,
            .backColor = colors::buttonText,
            .borderStyle = BorderStyle::FixedDialog,
            .startUpPosition = StartUpPosition::CenterScreen,
            .keyPreview = true,
            .controls = {
                {.name = "Picture1",
                 .kind = PictureBox,
                 .box = {720, 480, 6495, 1815},
                 .tabIndex = 0,
                 .picture = ":/pictures/about.bmp",
                 .pictureText = "VORPEX&DALMOR'S QOR"},
                {.name = "Command1",
                 .kind = Button,
                 .caption = "OK",
                 .box = {2880, 4440, 2295, 615},
                 .tabIndex = 1},
            }};
}

// Both rows lead to the same unload. The key press is bound on formSource, not on a control name.
const std::vector<Binding<AboutWindow>> AboutWindow::bindings = {
    {"Command1", Event::Click, &AboutWindow::Command1_Click},
    {formSource, Event::KeyPress, &AboutWindow::Form_KeyPress},
};

void AboutWindow::Command1_Click() {
    registry.Unload(WindowName::AboutWindow);
}

// Which character it was does not matter: any one closes the window.
void AboutWindow::Form_KeyPress(std::int16_t&) {
    registry.Unload(WindowName::AboutWindow);
}

} // namespace qor
