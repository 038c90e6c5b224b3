/*
 * Builds the screen saver's description: a borderless window with a "Close" button, a credit
 * label, two crossing lines and three shapes laid over one another. No bindings are declared, so
 * none of its controls responds to the user.
 */
#include "windows/info/ScreenSaver.h"

namespace qor {

WindowDescription screenSaver() {
    using enum ControlKind;
    // Shape1 starts at 1800 and is 245745 wide, so it reaches 247545, beyond the 152400 client
    // width. Its right side lies past the window's edge.
    return {.name = "form6",
            .caption = "Screen Saver",
            .clientWidth = 152400,
            .clientHeight = 111150,
            .backColor = colors::buttonText,
            .borderStyle = BorderStyle::None,
            .startUpPosition = StartUpPosition::WindowsDefault,
            .controls = {
                {.name = "Command1",
                 .kind = Button,
                 .caption = "Close",
                 .box = {240, 120, 1335, 255},
                 .tabIndex = 0},
                {.name = "Shape3", .kind = Shape, .box = {3480, 960, 6375, 6855}},
                {.name = "Line2", .kind = Line, .ends = {3000, 4320, 9960, 4320}},
                {.name = "Line1", .kind = Line, .ends = {6120, 1320, 6240, 8040}},
                {.name = "Shape2",
                 .kind = Shape,
                 .box = {960, 480, 11415, 7935},
                 .shape = ShapeKind::RoundedSquare},
                {.name = "Shape1",
                 .kind = Shape,
                 .box = {1800, 240, 245745, 33333},
                 .shape = ShapeKind::RoundedSquare},
                {.name = "Label1",
                 .kind = Label,
                 .caption = "Created By Brannock",
                 .box = {1800, 120, 2175, 255},
                 .tabIndex = 1},
            }};
}

} // namespace qor
