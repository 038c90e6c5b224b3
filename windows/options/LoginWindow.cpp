/*
 * Describes the login dialog and handles its two buttons. "OK" compares the masked password with
 * secretWord. On a match it opens the options window and hides the dialog; otherwise it reports
 * the failure and selects the password text for another try. "Cancel" only hides. Success sets
 * LoginSucceeded and Cancel clears it, while a wrong password leaves it as it was. Hiding keeps
 * the dialog loaded, so typed text is still there when it is shown again.
 */
#include "windows/options/LoginWindow.h"

#include "app/WindowRegistry.h"
#include "windows/options/SecretWord.h"

namespace qor {

WindowDescription LoginWindow::describe() {
    using enum ControlKind;
    // The two labels share the name lblLabels and are told apart by their index. passwordChar
    // shows '*' for each character typed into txtPassword.
    return {
        .name = "frmLogin",
        .caption = "Login To Brannocks Secret Options",
        .clientWidth = 3750,
        .clientHeight = 1545,
        .backColor = colors::highlight,
        .borderStyle = BorderStyle::FixedDialog,
        .startUpPosition = StartUpPosition::CenterScreen,
        .controls = {
            {.name = "lblLabels",
             .kind = Label,
             .index = 0,
             .caption = "&User Name:",
             .box = {105, 150, 1080, 270},
             .tabIndex = 0},
            {.name = "txtUserName", .kind = TextBox, .box = {1290, 135, 2325, 345}, .tabIndex = 1},
            {.name = "lblLabels",
             .kind = Label,
             .index = 1,
             .caption = "&Password:",
             .box = {105, 540, 1080, 270},
             .tabIndex = 2},
            {.name = "txtPassword",
             .kind = TextBox,
             .box = {1290, 525, 2325, 345},
             .tabIndex = 3,
             .passwordChar = u'*'},
            {.name = "cmdOK",
             .kind = Button,
             .caption = "OK",
             .box = {495, 1020, 1140, 390},
             .tabIndex = 4,
             .backColor = colors::darkGreen,
             .style = ButtonStyle::Graphical,
             .isDefault = true},
            {.name = "cmdCancel",
             .kind = Button,
             .caption = "Cancel",
             .box = {2100, 1020, 1140, 390},
             .tabIndex = 5,
             .backColor = colors::darkGreen,
             .style = ButtonStyle::Graphical,
             .isCancel = true},
        }};
}

const std::vector<Binding<LoginWindow>> LoginWindow::bindings = {
    {"cmdOK", Event::Click, &LoginWindow::cmdOK_Click},
    {"cmdCancel", Event::Click, &LoginWindow::cmdCancel_Click},
};

// The first box comes on every press, before the password is even looked at. After a wrong
// password the Home and Shift+End keys are only queued: they reach the password field once this
// handler has returned and select all of it, so the next keystroke replaces the whole attempt.
void LoginWindow::cmdOK_Click() {
    services.messages.show("Did you get it right?", MessageStyle::Stop, "Lets See");
    // An exact comparison of the whole text, with case and spaces included. An empty field matches
    // only if secretWord is itself empty.
    if (txtPassword.Text() == secretWord) {
        services.messages.show("Yep, Guess So!", MessageStyle::Stop, "Way 2 Go!");
        // The options window is shown before the dialog hides, and LoginSucceeded is set between
        // those two steps.
        registry.Show(WindowName::OptionsWindow);
        LoginSucceeded = true;
        registry.Hide(WindowName::LoginWindow);
    } else {
        services.messages.show("Invalid Password, try again!", MessageStyle::Ok, "Login");
        // Focus must move to the password field before the keys are queued, or the queued Home and
        // Shift+End would land in whatever control held the focus.
        txtPassword.SetFocus();
        services.keystrokes.send("{Home}+{End}");
    }
}

void LoginWindow::cmdCancel_Click() {
    // No check is made, and the password text stays in its field for the next showing.
    LoginSucceeded = false;
    registry.Hide(WindowName::LoginWindow);
}

} // namespace qor
