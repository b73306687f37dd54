/*
 * Turns argv into a LaunchRequest. No argument leaves the question to the show. A single known
 * option either picks the screen or prints its answer and sets done. Anything else prints the
 * usage on standard error and ends with status 2.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "platform/desktop.h"
#include "platform/show_services.h"
#include "sequencer/show_timeline.h"
#include "version.h"

namespace {

constexpr char usage[] =
    "usage: vellmora [--window | --fullscreen | --help | --version]\n";

// The show's length, in minutes and seconds, comes from the timeline.
constexpr char summary[] =
    "Plays the Vellmora demo, picture and music, about %u minutes %u seconds.\n";

constexpr char help[] =
    "With no option it asks whether to run in full screen mode.\n"
    "\n"
    "  --window       play in a 640 x 480 window without asking\n"
    "  --fullscreen   play full screen without asking\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Escape or closing the window ends the show. ";

// The screen choice is filled in but unused, since done is 1.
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
            std::fputs(usage, stdout);
            // For example, a 185000 ms show prints 185000 / 60000 = 3 minutes and 185000 / 1000 %
            // 60 = 5 seconds.
            std::printf(summary, showLengthMs() / 60000, showLengthMs() / 1000 % 60);
            // The help text ends in a space, so the platform's advice about data files continues
            // its last paragraph on the same line.
            std::printf("%s%s\n", help, platformDataAdvice());
            return finished(0);
        }
        if (!std::strcmp(option, "--version")) {
            std::printf("vellmora %s\n", vellmoraVersion);
            return finished(0);
        }
        platformPrintError("vellmora: unknown option '%s'\n%s", option, usage);
    } else {
        // Reached for three or more arguments, even when each of them is a known option.
        platformPrintError("vellmora: one option at most\n%s", usage);
    }
    return finished(2);
}
