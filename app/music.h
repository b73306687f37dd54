#pragma once
// The show's music: one file streamed from disk, started once before the first frame and
// stopped at the end. It then plays by itself; no frame touches it.
#include "platform/music_stream.h"

// The playing stream; 0 before startMusic and after a failed one.
extern MusicStream musicStream;

// Starts the stream of the file at path. 1 when it plays; 0 on failure, after its error box,
// with the audio output closed again.
int startMusic(PlatformWindow* window, const char* path);
// Stops the stream and closes the audio output.
void stopMusic();
