/*
 * Describes the splash window, which shows a picture under a caption-less dialog border. Its only
 * binding unloads the window through the registry when a character key is pressed.
 */
#include "windows/info/SplashWindow.h"

#include "app/WindowRegistry.h"

namespace qor {

WindowDescription SplashWindow::describe() {
    using enum ControlKind;
    // keyPreview routes key presses to the form first. The picture box holds tab index 0 and can
    // take the focus, yet the form-level handler still receives the key.
    return {.name = "frmSplash1",
            .caption = "",
            .clientWidth = 7620,
            .clientHeight = 4290,
            .backColor = OleColor{0x0000C000}, // green
            .borderStyle = BorderStyle::FixedDialog,
            .startUpPosition = StartUpPosition::CenterScreen,
            .keyPreview = true,
            .controls = {
                {.name = "Picture1",
                 .kind = PictureBox,
                 .box = {240, 360, 7215, 2295},
                 .tabIndex = 0,
                 .picture = ":/pictures/splash.bmp",
                 .pictureText = "Dalmor&Vorpex 1.5.0"},
            }};
}

const std::vector<Binding<SplashWindow>> SplashWindow::bindings = {
    {formSource, Event::KeyPress, &SplashWindow::Form_KeyPress},
};

// Which character it was does not matter: any one closes the window.
void SplashWindow::Form_KeyPress(std::int16_t&) {
    registry.Unload(WindowName::SplashWindow);
}

} // namespace qor
