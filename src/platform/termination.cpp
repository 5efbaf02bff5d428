#include "platform/termination.h"

#include <csignal>

namespace skorvin {
namespace {

// A signal handler may only touch a lock-free atomic flag; this one is
// process-wide by nature, as signals are.
volatile std::sig_atomic_t gTerminationSignalled = 0;
// A second Ctrl+C came while a file was being written: it ends the program
// once the save is over.
volatile std::sig_atomic_t gEndAfterSave = 0;
// Says whether a file is being written (set once, before the handlers run).
SaveProbe gSaveProbe = nullptr;

void endNow() {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
}

extern "C" void onTerminationSignal(int signal) {
    if (signal == SIGINT && gTerminationSignalled) {
        // The second Ctrl+C: the user does not want to wait for the rest of
        // the program, but a file half written would be worse than either
        // version of it.
        if (gSaveProbe && gSaveProbe()) {
            gEndAfterSave = 1;
            return;
        }
        endNow();
        return;
    }
    gTerminationSignalled = 1;
}

}  // namespace

void setSaveProbe(SaveProbe probe) { gSaveProbe = probe; }

void endIfAskedDuringSave() {
    if (gEndAfterSave) endNow();
}

namespace {

}  // namespace

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool terminationSignalled() { return gTerminationSignalled != 0; }

void requestTermination() { gTerminationSignalled = 1; }

void clearTerminationSignal() { gTerminationSignalled = 0; }

}  // namespace skorvin
