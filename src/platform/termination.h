#pragma once
// The request to end the program from outside: the desktop session ending
// (SIGTERM) or the terminal closing (SIGHUP).

namespace skorvin {

// Installs SIGTERM and SIGHUP handlers that only set a flag (with sigaction,
// no restart flag, so blocking calls return early). Safe to call repeatedly.
void installTerminationHandlers();
// True once one of the signals arrived since the start or the last clear.
bool terminationSignalled();
// Forgets an earlier signal (for tests).
void clearTerminationSignal();

}  // namespace skorvin
