/*
 * Decides whether a flush shows drawings immediately: not under Wayland platforms.
 */
#include "ui/DrawingSurface.h"

#include <QGuiApplication>

namespace qor {

bool flushShowsAtOnce() {
    // Checked once, since the platform name stays fixed for the process.
    static const bool atOnce = !QGuiApplication::platformName().startsWith(u"wayland");
    return atOnce;
}

} // namespace qor
