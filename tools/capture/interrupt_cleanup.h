#pragma once
// What a capture interrupted by SIGINT, SIGTERM or SIGHUP tidies before it dies of the signal as
// if it had not caught it. Ctrl+C reaches the whole process group, but a signal sent to this
// process alone must not leave a process of its own working on.
#include <sys/types.h>

#include <string>

// From now on an interrupt stops and reaps the process given to stopOnInterrupt, ends the
// progress line and removes partialPath (nothing when it is empty).
void cleanUpOnInterrupt(const std::string& partialPath);

// The process an interrupt stops, with stopSignal or, when that is 0, with the interrupt's own
// signal; -1 for none, as once it has been waited for, its id may name another process.
void stopOnInterrupt(pid_t process, int stopSignal);

// Interrupts end the process untidied again.
void stopCleaningUpOnInterrupt();
