#pragma once
// The few services the show takes from its host. Each host (the desktop executable, the
// offscreen capture tool and tests) links one implementation of them.
//
// A host provides (and an executable names it as its VELLMORA_SHOW_HOST):
//   platformMilliseconds        the clock the parts follow
//   platformEscapePressed       Escape, down or pressed since the last call
//   platformPictureSize         the drawing area's size
//   platformExecutableFolder    where the data is looked for (on Linux, platform/linux/)
//   platformProgramName         the name messages give
//   platformPrintError          a message's lines on standard error
//   platformExitOnLoadFailure   the end when a data file cannot be loaded
#include <cstdint>
#include <string>

// Milliseconds since an arbitrary origin, unsigned 32-bit, wrapping modulo 2^32.
uint32_t platformMilliseconds();

// Non-zero when Escape is down now or has been pressed since the previous call, in the show's
// window: a key pressed elsewhere, or before the show's window was shown, does not count.
int platformEscapePressed();

// The live show's picture in pixels, and the space of the show's own coordinates at any size.
constexpr int pictureWidth = 640;
constexpr int pictureHeight = 480;

// The size in pixels of the drawing area the show fills. The show's own coordinates stay those
// of a pictureWidth x pictureHeight picture whatever it is; only the viewport follows it.
void platformPictureSize(int* width, int* height);

// The folder that holds the running executable, symlinks resolved; empty when it cannot be
// told. An installed show finds its data relative to it, whatever the prefix.
std::string platformExecutableFolder();

// The running program's name as messages give it, without its folder or extension
// ("vellmora", "vellmora-capture").
const char* platformProgramName();

// Writes whole lines on standard error, formatted as printf does, where the viewer reads them:
// on Windows, a console shows their letters beyond ASCII as they are meant. The show's own text
// is ASCII; a path is UTF-8 where std::filesystem made it, and the command line's arguments are
// in the system's code page (on Windows, the ANSI one).
[[gnu::format(printf, 1, 2)]] void platformPrintError(const char* format, ...);

// A part's data file could not be loaded: names the file on standard error, with the reason
// when the loader gives one, and ends the process at once with exit status 1, after putting the
// display back as it was.
[[noreturn]] void platformExitOnLoadFailure(const char* path, const char* reason = nullptr);
