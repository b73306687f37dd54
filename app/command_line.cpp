#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/desktop.h"

namespace {

constexpr char usage[] =
    "usage: vellmora [--window | --fullscreen | --help | --version]\n";

constexpr char help[] =
    "Plays the Vellmora demo, picture and music, about 2 minutes 47 seconds.\n"
    "With no option it asks whether to run in full screen mode.\n"
    "\n"
    "  --window       play in a 640 x 480 window without asking\n"
    "  --fullscreen   play full screen without asking\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Escape or closing the window ends the show. ";

LaunchRequest finished(int status) { return {ScreenChoice::Ask, 1, status}; }

}  // namespace

LaunchRequest readCommandLine(int argc, char** argv) {
    // A process started with no argument at all, not even its name, has nothing to read.
    if (argc <= 1) return {ScreenChoice::Ask, 0, 0};
    const char* option = argv[1];
    if (argc == 2) {
        if (!std::strcmp(option, "--window")) return {ScreenChoice::Window, 0, 0};
        if (!std::strcmp(option, "--fullscreen")) return {ScreenChoice::FullScreen, 0, 0};
        if (!std::strcmp(option, "--help")) {
            std::printf("%s%s%s\n", usage, help, platformDataAdvice());
            return finished(0);
        }
        if (!std::strcmp(option, "--version")) {
            std::printf("vellmora %s\n", VELLMORA_VERSION);
            return finished(0);
        }
        std::fprintf(stderr, "vellmora: unknown option '%s'\n%s", option, usage);
    } else {
        std::fprintf(stderr, "vellmora: one option at most\n%s", usage);
    }
    return finished(2);
}
