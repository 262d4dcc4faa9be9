/*
 * Formats a printf-style message into a 16 KiB buffer, truncating longer text, and prints it to
 * stderr.
 */
#include <cstdarg>
#include <cstdio>

#include "base/ccMacros.h"

namespace cocos2d {

void log(const char* format, ...) {
    char buffer[16 * 1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", buffer);
}

} // namespace cocos2d
