#pragma once
// The request to end the program from outside: the desktop session ending
// (SIGTERM), the terminal closing (SIGHUP), Ctrl+C in the terminal (SIGINT),
// or the window system going away under the program.

namespace skorvin {

// Installs SIGTERM, SIGHUP and SIGINT handlers that only set a flag (with
// sigaction, no restart flag, so blocking calls return early). A second
// SIGINT while the first is still being handled ends the program at once,
// as Ctrl+C does elsewhere, so a program that cannot finish can still be
// stopped from the terminal; while a file is being written (the save
// probe says so) it waits for that save to end, so no file is cut short.
// Safe to call repeatedly.
void installTerminationHandlers();
// True once one of the signals arrived, or requestTermination was called,
// since the start or the last clear.
bool terminationSignalled();
// Asks the program to end as the signals do (safe in a signal handler and
// in a window-system error handler).
void requestTermination();
// Forgets an earlier request (for tests).
void clearTerminationSignal();

// Tells the handlers whether a file is being written (storage/atomic_file.h:
// saveInProgress, which a signal handler may call). Where the handlers live
// in the window module, the loader connects the module's copy.
using SaveProbe = bool (*)();
void setSaveProbe(SaveProbe probe);
// To be called when the last save in progress ends (setSaveEndedHook): a
// second Ctrl+C that came during it ends the program now.
void endIfAskedDuringSave();

}  // namespace skorvin
