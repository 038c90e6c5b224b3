/*
 * The ODBC logon dialog. describe lays out its form, and bindings ties the form's load and its
 * controls' clicks to member handlers. Those handlers pass the window's controls on to the free
 * functions of the data-source enumeration and connection-string code. On load, both combo lists
 * are filled from the driver manager. Picking the no-data-source item enables the driver list and
 * the server field, and any other item disables them. OK reads every field into connection
 * settings and shows sample code built from the connection string; Cancel unloads the window
 * through the registry.
 */
#include "windows/datasource/DataSourceWindow.h"

#include "app/WindowRegistry.h"
#include "windows/datasource/ConnectionString.h"
#include "windows/datasource/DataSourceEnumeration.h"

namespace qor {

// Sizes and positions are in the form's own units: the client area is 4470 by 3180, and the frame
// sits 120 in from the top left. The six labels share one name and are told apart by index. The
// frame's children take tab indices 0 to 11, and OK, Cancel and the frame take 12, 13 and 14. The
// driver list and server field start disabled, and cboDSNList_Click sets them once an item is
// selected.
WindowDescription DataSourceWindow::describe() {
    using enum ControlKind;
    return {.name = "frmODBCLogon",
            .caption = "ODBC Logon",
            .clientWidth = 4470,
            .clientHeight = 3180,
            .backColor = colors::highlight,
            .borderStyle = BorderStyle::FixedDialog,
            .startUpPosition = StartUpPosition::CenterScreen,
            .controls = {
                {.name = "cmdOK",
                 .kind = Button,
                 .caption = "&OK",
                 .box = {915, 2655, 1440, 450},
                 .tabIndex = 12},
                {.name = "cmdCancel",
                 .kind = Button,
                 .caption = "Cancel",
                 .box = {2520, 2655, 1440, 450},
                 .tabIndex = 13,
                 .isCancel = true},
                // The frame's children stand relative to the frame, in tab order: each label
                // comes just before the field its access key leads to.
                {.name = "fraStep3",
                 .kind = Frame,
                 .index = 0,
                 .caption = "Connection Values",
                 .box = {120, 120, 4230, 2415},
                 .tabIndex = 14,
                 .children =
                     {
                         {.name = "lblStep3",
                          .kind = Label,
                          .index = 1,
                          .caption = "&DSN:",
                          .box = {135, 285, 390, 195},
                          .tabIndex = 0},
                         {.name = "cboDSNList",
                          .kind = ComboBox,
                          .box = {1125, 240, 3000, 315},
                          .tabIndex = 1},
                         {.name = "lblStep3",
                          .kind = Label,
                          .index = 2,
                          .caption = "&UID:",
                          .box = {135, 630, 330, 195},
                          .tabIndex = 2},
                         {.name = "txtUID",
                          .kind = TextBox,
                          .box = {1125, 600, 3015, 300},
                          .tabIndex = 3},
                         {.name = "lblStep3",
                          .kind = Label,
                          .index = 3,
                          .caption = "&Password:",
                          .box = {135, 975, 735, 195},
                          .tabIndex = 4},
                         // No password character: the password shows in clear.
                         {.name = "txtPWD",
                          .kind = TextBox,
                          .box = {1125, 930, 3015, 300},
                          .tabIndex = 5},
                         {.name = "lblStep3",
                          .kind = Label,
                          .index = 4,
                          .caption = "Data&base:",
                          .box = {135, 1320, 735, 195},
                          .tabIndex = 6},
                         {.name = "txtDatabase",
                          .kind = TextBox,
                          .box = {1125, 1260, 3015, 300},
                          .tabIndex = 7},
                         {.name = "lblStep3",
                          .kind = Label,
                          .index = 5,
                          .caption = "Dri&ver:",
                          .box = {135, 1665, 465, 195},
                          .tabIndex = 8},
                         {.name = "cboDrivers",
                          .kind = ComboBox,
                          .box = {1125, 1590, 3015, 315},
                          .tabIndex = 9,
                          .enabled = false},
                         {.name = "lblStep3",
                          .kind = Label,
                          .index = 6,
                          .caption = "&Server:",
                          .box = {135, 2010, 510, 195},
                          .tabIndex = 10},
                         {.name = "txtServer",
                          .kind = TextBox,
                          .box = {1125, 1935, 3015, 330},
                          .tabIndex = 11,
                          .enabled = false},
                     }},
            }};
}

// Each entry ties a control name and an event to the member that handles it; "Form" is the name
// bound to the load event.
const std::vector<Binding<DataSourceWindow>> DataSourceWindow::bindings = {
    {"Form", Event::Load, &DataSourceWindow::Form_Load},
    {"cboDSNList", Event::Click, &DataSourceWindow::cboDSNList_Click},
    {"cmdCancel", Event::Click, &DataSourceWindow::cmdCancel_Click},
    {"cmdOK", Event::Click, &DataSourceWindow::cmdOK_Click},
};

// Loading only fills the lists.
void DataSourceWindow::Form_Load() {
    GetDSNsAndDrivers();
}

// Fills both lists from the driver manager and selects the first data source item, which raises
// cboDSNList_Click.
void DataSourceWindow::GetDSNsAndDrivers() {
    // The qor:: qualifier reaches the free function of the same name; unqualified, the call would
    // name this member and call itself.
    qor::GetDSNsAndDrivers(services.driverManager, cboDSNList, cboDrivers);
}

void DataSourceWindow::cboDSNList_Click() {
    // Qualified for the same reason: the member and the free function share a name.
    qor::cboDSNList_Click(cboDSNList, cboDrivers, txtServer);
}

void DataSourceWindow::cmdCancel_Click() {
    // The registry finds the window to unload by its WindowName.
    registry.Unload(WindowName::DataSourceWindow);
}

// The sample code goes out under the application title: the box is given no title of its own.
void DataSourceWindow::cmdOK_Click() {
    // All six controls are read at the moment of the click, so the settings are whatever the
    // fields hold then.
    const ConnectionSettings settings =
        readConnectionSettings(cboDSNList, cboDrivers, txtServer, txtUID, txtPWD, txtDatabase);
    // The message shows with the Ok style, under no title of its own.
    services.messages.show(composeSampleCode(composeConnectionString(settings)), MessageStyle::Ok);
}

} // namespace qor
