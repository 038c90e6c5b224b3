/*
 * Builds the closing notice: a sizable red window holding one blue label that spans almost its
 * whole width. No bindings exist for it, so nothing in the window responds to the user.
 */
#include "windows/info/ClosingNotice.h"

namespace qor {

// A plain function rather than a module class, since there is no code to attach.
WindowDescription closingNotice() {
    using enum ControlKind;
    return {.name = "Form5",
            .caption = "CLOSING IN PROCESS",
            .clientWidth = 7590,
            .clientHeight = 1380,
            .backColor = OleColor{0x000000C0}, // red
            .borderStyle = BorderStyle::Sizable,
            .startUpPosition = StartUpPosition::WindowsDefault,
            .controls = {
                {.name = "Label1",
                 .kind = Label,
                 .caption = "WHY DO YOU WANT TO SHUT DOWN YOUR PC? OK THEN!",
                 .box = {0, 120, 7455, 1095},
                 .tabIndex = 0,
                 .backColor = OleColor{0x00C00000}, // blue
                 .foreColor = colors::highlightText},
            }};
}

} // namespace qor
