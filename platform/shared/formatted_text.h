#pragma once
// printf's formatting into a string of the right length, for hosts whose messages go somewhere
// other than a C stream (a console's wide characters, a web page).
#include <cstdarg>
#include <string>

// The text format and arguments make; arguments is consumed, as vsnprintf consumes it.
std::string formattedText(const char* format, va_list arguments);
