// A desktop's program as a launcher spawns it, for the tests under a desktop shell: it writes
// the launch id it was started with, then shows a window titled "Fixture NAME" on the X server,
// named with that id as a toolkit names it, so that the window manager knows which click
// launched it.
//
//   qor_fixture_window NAME RECORD-FILE
//
// The record has a line "DESKTOP_STARTUP_ID=..." and one "XDG_ACTIVATION_TOKEN=..." (the key
// alone when the variable was not set), then "pid=" the process id; it is written aside and
// renamed, so that nobody reads half of it. When RECORD-FILE.hold exists, the window shows only
// once the program gets SIGUSR1, so that a test can act between the start and the window. No
// toolkit: the test must see what the window manager does with the id, and nothing else.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(name) + '=' + value : std::string(name);
}

bool record(const std::string& file) {
    const std::string aside = file + ".tmp";
    FILE* out = std::fopen(aside.c_str(), "w");
    if (!out)
        return false;
    std::fprintf(out, "%s\n%s\npid=%d\n", variable("DESKTOP_STARTUP_ID").c_str(),
                 variable("XDG_ACTIVATION_TOKEN").c_str(), int(getpid()));
    return std::fclose(out) == 0 && std::rename(aside.c_str(), file.c_str()) == 0;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

void setText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t type, const std::string& text) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        uint32_t(text.size()), text.data());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qor_fixture_window NAME RECORD-FILE\n");
        return 2;
    }
    const std::string title = std::string("Fixture ") + argv[1];
    const std::string recordFile = argv[2];
    // Blocked before the record tells the test that it may send the signal.
    sigset_t go;
    sigemptyset(&go);
    sigaddset(&go, SIGUSR1);
    sigprocmask(SIG_BLOCK, &go, nullptr);
    if (!record(recordFile))
        return 1;
    if (access((recordFile + ".hold").c_str(), F_OK) == 0) {
        int signalNumber = 0;
        sigwait(&go, &signalNumber);
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    setText(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
    setText(connection, window, atom(connection, "_NET_WM_NAME"), utf8, title);
    setText(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
            std::string("fixture") + '\0' + "Fixture" + '\0');
    if (const char* id = std::getenv("DESKTOP_STARTUP_ID"))
        setText(connection, window, atom(connection, "_NET_STARTUP_ID"), utf8, id);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    xcb_disconnect(connection);
    return 0;
}
