/*
 * Runs in the child after fork: it clears the signal mask, gives each listed signal its default
 * handling, then starts a new session.
 */
#include "platform/launcher/StartedProgram.h"

#include <unistd.h>

namespace qor {

void prepareStartedProgram() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signalNumber : signalsDefaultInStartedPrograms)
        sigaction(signalNumber, &byDefault, nullptr);
    setsid();
}

} // namespace qor
