#pragma once
// The latency a PulseAudio server reports for this process's playback stream: from the server
// receiving a frame until it is heard, its queue and its sink's together. SDL does not pass
// it on, and a sink may run far ahead of what is heard (a null sink or a timer-scheduled card
// renders up to seconds ahead while no stream asks for less).
#include <cstdint>

// Asks the server named by the environment (or the default one, never one spawned for the
// purpose) every few tens of milliseconds, and hands each answer, in microseconds, to report
// on the client library's own thread; a server that says nothing of it gives no answer. 1 when
// the server could be asked.
int pulseLatencyStart(void (*report)(uint64_t latencyUs));
// No further answers; report is not called after this returns.
void pulseLatencyStop();
