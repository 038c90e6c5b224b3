#pragma once

struct xcb_connection_t;

namespace qor {

// The connection to the X server that the application's windows live on; null before the
// application exists and on every other platform. This is the one test of whether the program
// runs on X: other platforms (offscreen among them) may offer an X11 interface without a
// connection that their windows live on, so the platform's name must say xcb too.
xcb_connection_t* x11Connection();

} // namespace qor
