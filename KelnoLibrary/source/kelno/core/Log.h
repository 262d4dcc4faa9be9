// printf-style log lines on standard output, the platform's short notice to the player.
#pragma once

#include <cstdarg>
#include <string>

namespace kelno {

// Longest line written; longer output is cut there.
constexpr int MAX_LOG_LENGTH = 16380;

// One line: the formatted text and "\n", written and flushed as a whole.
void logMessage(const char* format, va_list args);
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The tag groups lines for the reader of the source; it is not printed.
void logTag(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// On this platform the notice is not shown; only a fixed line is logged.
void makeText(const std::string& text);

} // namespace kelno
