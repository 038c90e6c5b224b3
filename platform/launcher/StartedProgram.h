#pragma once

#include <csignal>

namespace qor {

// What a program that QOR starts gets back, by either route (a command line from PATH or
// programs.conf, or a desktop entry through GIO): a session of its own, so that a Ctrl+C or a
// hang-up in QOR's terminal does not reach it; no signal blocked; and the default handling of the
// signals that QOR catches or ignores.
inline constexpr int signalsDefaultInStartedPrograms[] = {SIGTERM, SIGHUP, SIGINT, SIGCHLD,
                                                          SIGPIPE};

// Sets the above up in the started program, between fork and exec: it makes only the calls that
// are safe there (sigprocmask, sigaction, setsid).
void prepareStartedProgram();

} // namespace qor
