#pragma once
// vellmora's command line. With no argument the show asks its full-screen question;
// --window and --fullscreen answer it in advance, for launchers and party organisers.

enum class ScreenChoice { Ask, Window, FullScreen };

// What the command line asks for: a show, or only an answer printed and an exit status.
struct LaunchRequest {
    ScreenChoice screen;
    int done;        // 1 when the process ends at once with exitStatus, nothing shown
    int exitStatus;
};

// Reads argv. --help and --version print to standard output and end with 0; any other
// argument, or more than one, prints the usage on standard error and ends with 2.
LaunchRequest readCommandLine(int argc, char** argv);
