#include "platform/stop_signals.h"

#include <csignal>

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace platform {
namespace {

// A signal handler can reach nothing but a flag of static storage: this is
// the one place the request lives between the handler and the frame loop.
volatile std::sig_atomic_t requested = 0;

extern "C" void onStopSignal(int number) { requested = number; }

#if defined(_WIN32)
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
#else
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif

void setHandler(void (*handler)(int)) {
  for (int number : kStopSignals) {
#if defined(_WIN32)
    std::signal(number, handler);
#else
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the loop polls the flag; nothing needs to be woken
    sigaction(number, &action, nullptr);
#endif
  }
}

}  // namespace

void catchStopSignals() {
  requested = 0;
  setHandler(onStopSignal);
}

void releaseStopSignals() { setHandler(SIG_DFL); }

int stopSignal() { return requested; }

}  // namespace platform
