#pragma once
// Standard error on a console, written as UTF-16 (console_lines.cpp).

// Where standard error is a console, its lines from now on reach it as UTF-16 through
// WriteConsoleW, converted from UTF-8 or else the ANSI code page; elsewhere (a file, a pipe)
// nothing changes. Called once the console is standard error's.
void writeStandardErrorAsUtf16();

// Writes what standard error still holds and ends its lines' way to the console; called at
// exit, and by a host that ends the process at once. Nothing to do where there is no console.
void finishConsoleLines();
