#pragma once
// The progress line of a capture on standard error: frames done of all, show time, frames per
// second and time left. On a terminal it is one line rewritten in place; into a log or a pipe,
// where carriage returns pile up, it is a plain line every few seconds.
#include <cstdint>
#include <string>

// Starts the clock for a job of total frames. A process forked afterwards carries it on, so
// that runs in child processes report against the one job.
void startProgress(uint64_t total);

// done frames of the job drawn, the last at show time showMs. Prints when a line is due, and
// always for the last frame, whose line is ended.
void reportProgress(uint64_t done, uint32_t showMs);

// Ends a line left open on a terminal, so that what follows starts on a line of its own. Safe
// to call from a signal handler.
void endProgressLine();

// Seconds since startProgress.
double progressSeconds();

// "4.2 s", "2 min 07 s".
std::string durationText(double seconds);
