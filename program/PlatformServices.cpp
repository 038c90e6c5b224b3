#include "program/PlatformServices.h"

#include "BuildValues.h"
#include "program/Program.h"

namespace qor {

// Before serve is called, both callbacks answer: not ended, no window.
PlatformServices::PlatformServices()
    : messages(
          QString::fromUtf8(build::applicationTitle),
          [this] { return served && served->registry.dispatcher().ended(); },
          [this]() -> QWidget* { return served ? served->registry.shownByHandler() : nullptr; }) {}

} // namespace qor
