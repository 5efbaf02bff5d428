#include "platform/termination.h"

#include <csignal>

namespace skorvin {
namespace {

// A signal handler may only touch a lock-free atomic flag; this one is
// process-wide by nature, as signals are.
volatile std::sig_atomic_t gTerminationSignalled = 0;

extern "C" void onTerminationSignal(int) { gTerminationSignalled = 1; }

}  // namespace

void installTerminationHandlers() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool terminationSignalled() { return gTerminationSignalled != 0; }

void clearTerminationSignal() { gTerminationSignalled = 0; }

}  // namespace skorvin
