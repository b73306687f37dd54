/*
 * Measures the text on a copy of the arguments, then formats the original arguments into it.
 */
#include "platform/shared/formatted_text.h"

#include <cstdio>

std::string formattedText(const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    // A negative length, vsnprintf's failure, leaves the string empty.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte lets vsnprintf write its terminating null into the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}
