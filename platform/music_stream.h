#pragma once
// The music stream layer: one MP3 file streamed from disk to an audio output, over SDL2_mixer
// on Linux and over the ACM's MP3 codec and WASAPI on Windows.
// It implements version 1.8 of the show's audio interface, one function per call with that
// call's arguments and results. Only what the show uses is supported; other argument values
// fail.
//
// A desktop host (sdl/ on Linux, win32/ on Windows) provides:
//   musicGetVersion, musicInit, musicStart, musicFree                          the output
//   musicStreamCreateFile, musicStreamPlay, musicChannelStop, musicStreamFree  the one stream
#include <cstdint>

struct PlatformWindow;

// A stream handle; 0 is no stream.
using MusicStream = uint32_t;

// The interface version this layer implements and the show expects, packed: minor version in
// the high 16 bits, major in the low 16 bits.
constexpr uint32_t musicInterfaceVersion = 0x80001;  // 1.8
uint32_t musicGetVersion();

// Opens the output device: -1 is the default device, 0 and up the system's output devices in
// their order (SDL's, or WASAPI's active outputs). rate in Hz (Windows: 44100 only). No flags
// are defined (0). The window is the one the output plays for; neither host needs it. 1 on success, 0 on
// failure (no audio driver or device, or no MP3 decoder).
int musicInit(int device, uint32_t rate, uint32_t flags, PlatformWindow* window);
// The output runs from musicInit on; 1 while it is open.
int musicStart();
// Stops and frees a stream; 0 (no stream) is allowed and does nothing. 1 when a stream was freed.
int musicStreamFree(MusicStream stream);
// A stream over a whole file (fromMemory 0, offset 0, length 0 = to the end, flags 0), one at a
// time. The handle, non-zero; 0 when the output is closed or the file cannot be opened or
// decoded.
MusicStream musicStreamCreateFile(int fromMemory, const char* path, uint64_t offset,
                                  uint64_t length, uint32_t flags);
// Plays the stream once, not looped (flags 0). A stream that is playing restarts from its
// beginning when flush is non-zero and goes on otherwise. 1 on success, 0 on failure.
int musicStreamPlay(MusicStream stream, int flush, uint32_t flags);
// Stops the stream; it can be played again. 1 on success, 0 for an unknown handle.
int musicChannelStop(MusicStream stream);
// Frees any stream and closes the output. 1 when the output was open.
int musicFree();
