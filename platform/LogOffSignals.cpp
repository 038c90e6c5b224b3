/*
 * Hands SIGTERM, SIGHUP and SIGINT from a SignalWatch to the log-off callback.
 */
#include "platform/LogOffSignals.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <csignal>

namespace qor {

namespace {
constexpr int logOffSignals[] = {SIGTERM, SIGHUP, SIGINT};
}

LogOffSignals::LogOffSignals(std::function<void()> onLogOff)
    : onLogOff(std::move(onLogOff)), watch({SIGTERM, SIGHUP, SIGINT}, [this](int) { logOff(); }) {}

bool LogOffSignals::pending() {
    // True if any of the three signals has an arrival not yet given to some watch.
    return std::ranges::any_of(logOffSignals, SignalWatch::pending);
}

void LogOffSignals::logOff() {
    if (loggingOff || !onLogOff)
        return;
    // The rollback clears the flag when onLogOff returns or throws, so a later signal can start a
    // log-off again.
    const QScopedValueRollback<bool> underWay(loggingOff, true);
    onLogOff();
}

} // namespace qor
