#pragma once

#include "ui/WindowDescription.h"

namespace qor {

// The closing notice that the main window's close sequence leaves on the screen. It has no code.
WindowDescription closingNotice();

} // namespace qor
