// Standard error on Linux: the bytes as they are, which a terminal in the locale's UTF-8 shows.
#include <cstdarg>
#include <cstdio>

#include "platform/show_services.h"

void platformPrintError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}
