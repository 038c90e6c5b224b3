#pragma once

#include "ui/WindowDescription.h"

namespace qor {

// The screen saver window: borderless and far larger than any screen, so it covers the screen
// from wherever it is placed. Its "Close" button has no handler on purpose; only the platform's
// close command closes the window.
WindowDescription screenSaver();

} // namespace qor
