#include "tools/capture/interrupt_cleanup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "tools/capture/progress.h"

namespace {

constexpr int interrupts[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, so kept in plain storage rather than in a std::string.
char partialPathForSignals[4096];
volatile pid_t processForSignals = -1;
volatile int stopSignalForSignals = 0;

// The process is stopped first, so that it cannot finish the file after it was removed, nor
// draw on after the prompt is back.
void tidyAndDie(int signal) {
    if (processForSignals > 0) {
        kill(processForSignals, stopSignalForSignals ? stopSignalForSignals : signal);
        waitpid(processForSignals, nullptr, 0);
    }
    endProgressLine();
    if (partialPathForSignals[0]) unlink(partialPathForSignals);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void cleanUpOnInterrupt(const std::string& partialPath) {
    std::snprintf(partialPathForSignals, sizeof partialPathForSignals, "%s", partialPath.c_str());
    for (int signal : interrupts) std::signal(signal, tidyAndDie);
}

void stopOnInterrupt(pid_t process, int stopSignal) {
    stopSignalForSignals = stopSignal;
    processForSignals = process;
}

void stopCleaningUpOnInterrupt() {
    for (int signal : interrupts) std::signal(signal, SIG_DFL);
    processForSignals = -1;
}
