/*
 * Formats into a heap buffer cut at MAX_LOG_LENGTH, adds "\n" and writes the line to standard
 * output with one fwrite and a flush; log and logTag both hand their arguments to logMessage.
 */
#include "kelno/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace kelno {

namespace {

constexpr std::size_t FIRST_BUFFER_SIZE = 16384;
// A format that keeps failing is given up rather than retried with ever larger buffers.
constexpr std::size_t LARGEST_BUFFER_SIZE = FIRST_BUFFER_SIZE * 16;

} // namespace

void logMessage(const char* format, va_list args) {
    for (std::size_t size = FIRST_BUFFER_SIZE; size <= LARGEST_BUFFER_SIZE; size *= 2) {
        char* buffer = static_cast<char*>(std::malloc(size));
        if (buffer == nullptr) {
            return;
        }
        // Each attempt consumes its own copy, so args stays usable for a retry with the next,
        // doubled buffer.
        va_list copy;
        va_copy(copy, args);
        // At most 16380 characters plus the terminator, so the newline at index 16380 still fits
        // the 16384-byte first buffer.
        const int written = std::vsnprintf(buffer, MAX_LOG_LENGTH + 1, format, copy);
        va_end(copy);
        if (written >= 0) {
            std::size_t length = written < MAX_LOG_LENGTH ? static_cast<std::size_t>(written) : MAX_LOG_LENGTH;
            buffer[length++] = '\n';
            std::fwrite(buffer, 1, length, stdout);
            std::fflush(stdout);
            std::free(buffer);
            return;
        }
        std::free(buffer);
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessage(format, args);
    va_end(args);
}

void logTag(const char* /*tag*/, const char* format, ...) {
    va_list args;
    va_start(args, format);
    logMessage(format, args);
    va_end(args);
}

void makeText(const std::string& /*text*/) {
    log("makeText 11111111111111");
}

} // namespace kelno
