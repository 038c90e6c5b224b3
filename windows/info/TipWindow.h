#pragma once

#include "ui/WindowDescription.h"

namespace qor {

// The tip window: a tip in an editable text box and a contact line. It has no code; edits last
// until the window is unloaded.
WindowDescription tipWindow();

} // namespace qor
